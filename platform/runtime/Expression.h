#pragma once
// An arithmetic expression evaluator for authored formulas: a text in, a double out.
//
// Grammar (white space allowed between tokens):
//   sum     := product (("+" | "-") product)*
//   product := power (("*" | "/") power)*
//   power   := signed ("^" power)?          right-associative: 2^3^2 is 2^9
//   signed  := ("+" | "-") signed | atom
//   atom    := number | "(" sum ")"
//   number  := digits ["." [digits]] | "." digits, then optionally ("e" | "E") [sign] digits
// A sign binds tighter than "^": -2^2 is 4. Formulas are written with numbers pasted in for their
// variables ("x^2" with x = -1 reads "-1^2"), and the pasted number must act as one value.
//
// Arithmetic is IEEE double: division by zero gives an infinity or NaN, not an error. Anything
// else (an empty text, an unknown character or word such as "NaN", a missing operand or
// parenthesis, a literal beyond the double range, nesting deeper than 200 levels) throws
// std::invalid_argument naming the position, as the Parse forms do for a bad number text.
#include <string_view>

namespace Engine {

double EvaluateExpression(std::string_view text);

}  // namespace Engine
