#pragma once
// ConsoleText: a log line's rich-text tags made readable on a console.
//
// Game code writes log lines with the rich-text tags of the engine's text renderer
// ("<color=green>Mediation.OnRewaredVideoLoaded</color>", "<color=#FF8000>", "<b>", "<i>",
// "<size=20>"). A terminal shows them as ANSI colours and styles; anything else (a pipe, a file)
// gets the plain words. Only well-formed tags are markup: other angle brackets ("<none>",
// "SingletonMono<Vesk.World>"), a colour that is no colour and a closing tag with nothing open
// stay as they are, as the text renderer shows them. The words between the tags are kept exactly.
#include <string>
#include <string_view>

namespace Engine::ConsoleText {

// The text with its tags removed.
std::string Plain(std::string_view text);

// The text with its tags turned into ANSI escape sequences (24-bit colours, bold, italic); styles
// still open at the end are reset, so the next line starts plain.
std::string Ansi(std::string_view text);

}  // namespace Engine::ConsoleText
