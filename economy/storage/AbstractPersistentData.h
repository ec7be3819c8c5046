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
#include <memory>
#include <string>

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
    // A new record of the current state; null stores a null entry under Key().
    virtual std::unique_ptr<AbstractPersistentData> GetPersistentData() = 0;
    virtual void BindPersistentData(const AbstractPersistentData* data) = 0;
};
