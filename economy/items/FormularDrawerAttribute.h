#pragma once
// FormularDrawerAttribute: the inspector's label of a formula pair of an item asset (on the first
// field of the pair, the second one hidden): the class it belongs to, a label ("Cost (n)"), the
// formula cut into tokens, and the layout hints (line break, indent, fixed width, -1 for none).
// The formulas that run are the items' own; these are texts for the editor.
//
// Tokenize(formula) cuts it into plain text and field references: a reference starts with the
// stop "[F]" and runs over the variable characters (ASCII letters, digits, '[', ']', '_') that
// follow; everything else is text. "[F]c0 + [F]c1 * n" gives "[F]c0", " + ", "[F]c1", " * n".
// The last token is kept even when empty. A marker that holds another character ("[x+") throws
// std::invalid_argument "Invalid char " followed by the character.
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/runtime/Attribute.h"

class FormularDrawerAttribute : public Engine::Attribute {
public:
    FormularDrawerAttribute(std::type_index parentType, std::string label, const std::string& formular, bool lineBreak = false,
                            int indent = 0, float fixedWidth = -1.0f);

    std::optional<std::type_index> parentType;
    bool lineBreak = false;
    std::string label;
    float fixedWidth = -1.0f;
    std::int32_t indent = 0;
    std::vector<std::string> tokens;

    static inline const std::vector<char> variable_chars = [] {
        std::vector<char> chars;
        for (char c = 'a'; c <= 'z'; ++c) chars.push_back(c);
        for (char c = 'A'; c <= 'Z'; ++c) chars.push_back(c);
        for (char c = '0'; c <= '9'; ++c) chars.push_back(c);
        for (char c : {'[', ']', '_'}) chars.push_back(c);
        return chars;
    }();
    static inline const std::vector<std::string> stops{"[F]"};

    static std::vector<std::string> Tokenize(const std::string& text);
};
