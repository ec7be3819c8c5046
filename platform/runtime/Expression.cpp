/*
 * Evaluates a formula by recursive descent, computing the result while reading, without building a
 * tree. Each precedence level is a method that calls the next tighter one, from Sum down to
 * Number, and parentheses lead from Atom back to Sum. All of them share one read position, which
 * only moves forward. An error throws from wherever it is found and ends the whole evaluation.
 */
#include "platform/runtime/Expression.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/runtime/Parse.h"

namespace Engine {

namespace {

// Deep enough for any authored formula, shallow enough that recursion cannot exhaust the stack.
constexpr int kMaxDepth = 200;

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    double Run() {
        const double value = Sum();
        SkipSpace();
        // Sum stops at the first thing it cannot use, so leftovers such as the 3 in "2 3" are
        // caught only here.
        if (pos_ != text_.size()) Fail("unexpected character");
        return value;
    }

private:
    [[noreturn]] void Fail(const char* what) const {
        throw std::invalid_argument("EvaluateExpression: " + std::string(what) + " at position " +
                                    std::to_string(pos_) + " in \"" + std::string(text_) + "\"");
    }

    void SkipSpace() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' ||
                                       text_[pos_] == '\r' || text_[pos_] == '\v' || text_[pos_] == '\f')) {
            ++pos_;
        }
    }

    // Blanks are skipped even when the character does not match, so a later error position points
    // at the next visible character.
    bool Accept(char c) {
        SkipSpace();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // Counts active guarded calls, not parentheses. Sum, Power and Signed each take a level, so a
    // pair of parentheses costs three: 65 pairs around a number reach 198, and a 66th pair fails.
    // The destructor gives the level back on return.
    struct DepthGuard {
        explicit DepthGuard(Parser& p) : parser(p) {
            if (++parser.depth_ > kMaxDepth) parser.Fail("expression nested too deeply");
        }
        ~DepthGuard() { --parser.depth_; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
        Parser& parser;
    };

    // Looping rather than recursing makes equal operators group from the left, 8-3-2 being 3, and
    // lets a long sum run without using up depth.
    double Sum() {
        DepthGuard guard(*this);
        double value = Product();
        for (;;) {
            if (Accept('+')) {
                value += Product();
            } else if (Accept('-')) {
                value -= Product();
            } else {
                return value;
            }
        }
    }

    // Needs no guard of its own, since it is entered only from Sum, which holds one.
    double Product() {
        double value = Power();
        for (;;) {
            if (Accept('*')) {
                value *= Power();
            } else if (Accept('/')) {
                value /= Power();
            } else {
                return value;
            }
        }
    }

    double Power() {
        DepthGuard guard(*this);
        const double base = Signed();
        // Recursing for the exponent groups from the right and lets it carry a sign: 2^-1 is 0.5.
        // The base has already taken its own sign through Signed.
        if (Accept('^')) return std::pow(base, Power());
        return base;
    }

    double Signed() {
        DepthGuard guard(*this);
        if (Accept('-')) return -Signed();
        if (Accept('+')) return Signed();
        return Atom();
    }

    double Atom() {
        if (Accept('(')) {
            const double value = Sum();
            if (!Accept(')')) Fail("missing closing parenthesis");
            return value;
        }
        SkipSpace();
        return Number();
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    std::size_t Digits(std::size_t at) const {
        while (at < text_.size() && IsDigit(text_[at])) ++at;
        return at;
    }

    double Number() {
        const std::size_t begin = pos_;
        std::size_t end = Digits(begin);
        // Digits on either side of the point are enough: "5." and ".5" pass, while a lone "."
        // fails.
        bool anyDigit = end > begin;
        if (end < text_.size() && text_[end] == '.') {
            const std::size_t fractionEnd = Digits(end + 1);
            anyDigit = anyDigit || fractionEnd > end + 1;
            end = fractionEnd;
        }
        if (!anyDigit) Fail("number expected");
        if (end < text_.size() && (text_[end] == 'e' || text_[end] == 'E')) {
            std::size_t exponent = end + 1;
            if (exponent < text_.size() && (text_[exponent] == '+' || text_[exponent] == '-')) ++exponent;
            const std::size_t exponentEnd = Digits(exponent);
            if (exponentEnd == exponent) {
                // Moves the reported position to where the digits should start: "2e+" fails at 3,
                // not 0.
                pos_ = exponent;
                Fail("exponent digits expected");
            }
            end = exponentEnd;
        }
        // The span holds only digits, a point and an exponent, which the invariant reader takes as
        // they are; it refuses a magnitude too large and reads one too small as zero.
        double value = 0.0;
        if (!TryParseDouble(text_.substr(begin, end - begin), value)) Fail("number out of range");
        // Advanced only after the conversion succeeds, so an out-of-range error names the start of
        // the number.
        pos_ = end;
        return value;
    }

    // A view of the caller's text, which must outlive the parser.
    std::string_view text_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

}  // namespace

double EvaluateExpression(std::string_view text) { return Parser(text).Run(); }

}  // namespace Engine
