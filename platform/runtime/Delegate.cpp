/*
 * Turns a delegate's identity and the compiler's own text for a function constant into readable
 * names for log lines. EntityNameFromSignature cuts the qualified name out of that text;
 * LastNameComponent shortens it for members, and DottedFunctionName makes the dotted form for free
 * functions. Describe joins the finished names, or falls back on keys and hex addresses.
 */
#include "platform/runtime/Delegate.h"

#include <fmt/format.h>

namespace Engine::DelegateDetail {

std::string_view EntityNameFromSignature(std::string_view signature) {
    // g++ describes the instantiation as "... [with auto Entity = &Ns::Type::Method]" (more
    // template parameters may follow after "; ").
    constexpr std::string_view marker = "Entity = ";
    auto start = signature.find(marker);
    if (start == std::string_view::npos) return {};
    start += marker.size();
    if (start < signature.size() && signature[start] == '&') ++start;
    // The depth count keeps a ';' or ']' inside template arguments or parentheses from ending the
    // name.
    int depth = 0;
    std::size_t end = start;
    for (; end < signature.size(); ++end) {
        char c = signature[end];
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        if (depth <= 0 && (c == ';' || c == ']')) break;
    }
    // The result points into the caller's text, so that text must outlive it.
    return signature.substr(start, end - start);
}

// For "Ns::Box<A::B>::Get" the colons inside the angle brackets are skipped and "Get" is left; a
// name without "::" comes back whole.
std::string_view LastNameComponent(std::string_view qualified) {
    int depth = 0;
    std::size_t lastStart = 0;
    for (std::size_t i = 0; i < qualified.size(); ++i) {
        char c = qualified[i];
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        if (depth == 0 && c == ':' && i + 1 < qualified.size() && qualified[i + 1] == ':') {
            lastStart = i + 2;
            ++i;
        }
    }
    return qualified.substr(lastStart);
}

std::string DottedFunctionName(std::string_view qualified) {
    constexpr std::string_view anonymous = "{anonymous}::";
    std::string cleaned(qualified);
    for (auto at = cleaned.find(anonymous); at != std::string::npos; at = cleaned.find(anonymous, at)) {
        cleaned.erase(at, anonymous.size());
    }
    return DottedTypeName(cleaned);
}

namespace {

std::uintptr_t PointerFromBits(const std::array<unsigned char, 16>& bits) {
    std::uintptr_t value = 0;
    // CodeBits copies the pointer to the front of the array, so the leading bytes give it back.
    std::memcpy(&value, bits.data(), sizeof(value));
    return value;
}

std::string Hex(std::uint64_t value) { return fmt::format("0x{:x}", value); }

}  // namespace

std::string Describe(const DelegateIdentity& identity, std::string targetName, std::string methodName) {
    using Kind = DelegateIdentity::Kind;
    auto key = [&] { return identity.textKey ? identity.text : Hex(PointerFromBits(identity.code)); };
    switch (identity.kind) {
        case Kind::None:
            return "(empty)";
        case Kind::Function:
            // A delegate made from a plain function pointer carries no name and shows its address.
            return methodName.empty() ? "function@" + Hex(PointerFromBits(identity.code)) : methodName;
        case Kind::Member:
            return targetName + "." + methodName;
        case Kind::OwnerPointer:
            return (targetName.empty() ? Hex(identity.target) : targetName) + "." + key();
        case Kind::OwnerInteger:
            return std::to_string(identity.target) + "." + key();
    }
    return "(empty)";
}

}  // namespace Engine::DelegateDetail
