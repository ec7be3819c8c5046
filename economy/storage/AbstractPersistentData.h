#pragma once
// The persistence contract of every saved object.
//
// An object that takes part in a save file gives the dictionary key of its record (as a rule its
// GUID or id), produces a new record holding its saved state, and applies a loaded record. A
// record is a small class derived from AbstractPersistentData that its owner declares next to
// itself and registers with PersistentDataRegistry (its class name and named fields are what the
// file holds). Records hold only 32-bit integers, booleans, texts, enumerations and secured
// numbers.
//
// BindPersistentData receives the stored record, or null; an owner checks the record's class
// (dynamic_cast) and ignores a record of a class it does not expect.
//
// Saves repeat every minute for the whole session, so an owner may spare them its allocations:
// - KeptKey() gives the text Key() returns, held by the object itself (empty: the saver calls
//   Key()). An owner that overrides it makes its Key() final, so that both cannot drift apart.
// - RefreshPersistentData(record) writes the current state into a record the storage already
//   holds under the key and answers true, only when GetPersistentData() would now make a record
//   of exactly that class (never a base or derived one: the file names the class) and every
//   field is assigned, so that the record's bytes are those of a new one. Otherwise (the
//   default) it answers false and the storage stores a new record.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

class AbstractPersistentData {
public:
    virtual ~AbstractPersistentData() = default;

protected:
    AbstractPersistentData() = default;
    AbstractPersistentData(const AbstractPersistentData&) = default;
    AbstractPersistentData& operator=(const AbstractPersistentData&) = default;
};

class IDataPersistent {
public:
    virtual ~IDataPersistent() = default;
    virtual std::string Key() const = 0;
    virtual std::string_view KeptKey() const { return {}; }
    // A new record of the current state; null stores a null entry under Key().
    virtual std::unique_ptr<AbstractPersistentData> GetPersistentData() = 0;
    virtual bool RefreshPersistentData(AbstractPersistentData& record) {
        static_cast<void>(record);
        return false;
    }
    virtual void BindPersistentData(const AbstractPersistentData* data) = 0;
};

// RefreshPersistentData for an owner whose record is an R: `fill` assigns every field. The owner's
// GetPersistentData() makes a new R and fills it through the same function (a qualified call, so
// that a subclass with a record of its own cannot change what the base makes).
template <class R, class Fill>
bool RefreshRecord(AbstractPersistentData& record, Fill&& fill) {
    if (typeid(record) != typeid(R)) return false;
    fill(static_cast<R&>(record));
    return true;
}
