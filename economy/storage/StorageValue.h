#pragma once
// StorageValue: one value of a save file's dictionary.
//
// The set of kinds is closed on purpose: a save file can hold exactly these and nothing else, so
// the reader never has to build a type it does not know. The kinds are null, text, 32- and 64-bit
// integers, 32- and 64-bit floats, booleans, the four secured numbers (kept as their stored pairs:
// key and masked bits travel unchanged), a colour, 2- and 3-component float vectors and a record
// (an AbstractPersistentData of a registered record class, see PersistentDataRegistry).
//
// Records are held through a shared pointer to const: a stored record is a snapshot made by its
// owner's GetPersistentData(). Only a storage that is the record's one holder refreshes it in
// place (PersistentDataStorage::Store); a shared record is never changed, so copies of a
// dictionary may share it.
//
// Construction from plain values follows the variant's rules: 5 is an int32, 5L an int64 on this
// platform, 5.0 a double, 5.0f a float, true a bool, "x" a text. Use std::in_place_type when in
// doubt.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "economy/secured/SecuredDouble.h"
#include "economy/secured/SecuredFloat.h"
#include "economy/secured/SecuredInt.h"
#include "economy/secured/SecuredLong.h"
#include "economy/storage/AbstractPersistentData.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

using PersistentRecord = std::shared_ptr<const AbstractPersistentData>;

using StorageValue =
    std::variant<std::monostate, std::string, std::int32_t, std::int64_t, float, double, bool, Vesk::SecuredInt,
                 Vesk::SecuredLong, Vesk::SecuredFloat, Vesk::SecuredDouble, Engine::Color, Engine::Vector2,
                 Engine::Vector3, PersistentRecord>;

namespace StorageValues {

// A short, stable name of the kind held ("Null", "String", "Int32", "Int64", "Single", "Double",
// "Boolean", "Vesk.SecuredInt", ..., "Color", "Vector2", "Vector3", or the record's class name).
std::string KindName(const StorageValue& value);

// A readable text of the value for debug dumps; secured numbers show their plain value.
std::string Text(const StorageValue& value);

// Whether two values are the same kind with the same bits (floats compared by bit pattern,
// secured numbers by key and masked bits, records by identity). Saving relies on nothing here;
// it exists for callers that want to know whether an entry changed.
bool SameBits(const StorageValue& a, const StorageValue& b);

}  // namespace StorageValues
