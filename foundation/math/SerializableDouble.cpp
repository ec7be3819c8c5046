/*
 * Keeps a double and its text in step around serialisation.
 */
#include "foundation/math/SerializableDouble.h"

#include "platform/runtime/NumberFormat.h"
#include "platform/runtime/Parse.h"

namespace Tolvane {

std::string SerializableDouble::ToString() const { return Engine::FormatNumber(_value); }

void SerializableDouble::OnBeforeSerialize() { _valueStr = ToString(); }

void SerializableDouble::OnAfterDeserialize() {
    // Parsing into a local keeps _value intact whatever a failed parse writes to its output.
    double parsed = 0.0;
    if (Engine::TryParseDouble(_valueStr, parsed)) _value = parsed;
}

}  // namespace Tolvane
