#pragma once
// DictionaryDataStorage<K, V>: a DataStorage whose content is a key-value dictionary.
//
// operator[] is the read indexer (the stored value, or V's default, null for StorageValue, when
// the key is missing); Set is the write indexer (adds or replaces). Clear empties the dictionary in
// memory only: the file changes at the next save. Iteration is over the entries in key order.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "economy/storage/DataStorage.h"

template <class K, class V>
class DictionaryDataStorage : public DataStorage<std::map<K, V, std::less<>>> {
public:
    using Content = std::map<K, V, std::less<>>;
    using Base = DataStorage<Content>;

    DictionaryDataStorage(std::string path, std::shared_ptr<const ISerializer<Content>> serializer)
        : Base(std::move(path), std::move(serializer)) {}

    template <class Key>
    V operator[](const Key& key) const {
        auto it = this->data.find(key);
        return it == this->data.end() ? V{} : it->second;
    }

    void Set(const K& key, V value) { this->data.insert_or_assign(key, std::move(value)); }

    template <class Key>
    bool ContainsKey(const Key& key) const {
        return this->data.find(key) != this->data.end();
    }

    template <class Key>
    bool Remove(const Key& key) {
        auto it = this->data.find(key);
        if (it == this->data.end()) return false;
        this->data.erase(it);
        ++this->generation_;
        return true;
    }

    // The stored value itself, or null when missing (no copy).
    template <class Key>
    const V* Find(const Key& key) const {
        auto it = this->data.find(key);
        return it == this->data.end() ? nullptr : &it->second;
    }

    auto begin() const { return this->data.begin(); }
    auto end() const { return this->data.end(); }
    std::size_t Count() const { return this->data.size(); }

    void Clear() override {
        this->data.clear();
        ++this->generation_;
    }
};
