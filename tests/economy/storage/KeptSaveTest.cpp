// What a repeated save keeps from the last one (records refreshed in place, the serialiser's and
// the writer's buffers, the writer's file names and results) never changes the bytes written: a
// kept record or buffer gives what a new one would, whatever it held before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "economy/storage/BinaryDataStorage.h"
#include "economy/storage/FileUtils.h"
#include "economy/storage/PersistentDataRegistry.h"
#include "economy/storage/SaveWriter.h"
#include "tests/support/EngineFixture.h"

namespace {

// The tests compare a storage, buffer or writer that is used again and again with a new one given
// the same content, and expect the same bytes. Note plays the owner of a record: Store asks it for
// its data, and its state is changed between saves. Fresh supplies the bytes to compare with, and
// FileBytes reads what reached the disk. Contents grow, shrink and vanish in turn, since leftovers
// show when something smaller follows something bigger.
struct NoteRecord : AbstractPersistentData {
    std::optional<std::string> text;
    std::int32_t count = 0;
};
// A class below the owner's: under the owner's key it must not pass for the owner's record.
struct SignedNoteRecord : NoteRecord {
    std::string author;
};
struct OtherRecord : AbstractPersistentData {
    bool flag = false;
};

// The lambda is called at once, so one constant runs all three registrations before the tests
// start.
const bool registered = [] {
    PersistentDataRegistry::Register<NoteRecord>("KeptSaveTest.NoteRecord", [](auto& r) {
        r.Field("text", &NoteRecord::text).Field("count", &NoteRecord::count);
    });
    PersistentDataRegistry::Register<SignedNoteRecord>("KeptSaveTest.SignedNoteRecord", [](auto& r) {
        r.template Base<NoteRecord>();
        r.Field("author", &SignedNoteRecord::author);
    });
    PersistentDataRegistry::Register<OtherRecord>("KeptSaveTest.OtherRecord",
                                                  [](auto& r) { r.Field("flag", &OtherRecord::flag); });
    return true;
}();

// An owner as the game's are: its key kept, its record refreshed in place; `none` saves nothing.
class Note : public IDataPersistent {
public:
    // With none set, the other two fields are not saved.
    struct State {
        std::optional<std::string> text;
        std::int32_t count = 0;
        bool none = false;
    };

    std::string Key() const final { return key; }
    // A view into the member, so it holds only while the Note lives and its key is not changed.
    // Key returns a copy instead.
    std::string_view KeptKey() const final { return key; }
    std::unique_ptr<AbstractPersistentData> GetPersistentData() override {
        if (state.none) return nullptr;
        auto record = std::make_unique<NoteRecord>();
        // A new record is filled by the same code as a kept one, so the two cannot drift apart.
        // Naming the class calls this version directly, without virtual dispatch.
        Note::RefreshPersistentData(*record);
        return record;
    }
    bool RefreshPersistentData(AbstractPersistentData& record) override {
        if (state.none) return false;
        return RefreshRecord<NoteRecord>(record, [this](NoteRecord& r) {
            // Every field is assigned each time, even when text is empty, because a kept record
            // still holds the values of the last save.
            r.text = state.text;
            r.count = state.count;
        });
    }
    void BindPersistentData(const AbstractPersistentData* data) override {
        // The cast gives null both for a null pointer and for a record of an unrelated class;
        // either one sets none.
        const auto* r = dynamic_cast<const NoteRecord*>(data);
        state = r ? State{r->text, r->count, false} : State{std::nullopt, 0, true};
    }

    std::string key = "3f2a1c4e-8a7b-4c1d-9e0f-kept-save-note";
    State state;
};

// Too long for the buffer that common std::string implementations keep inside the object, so it
// needs memory of its own.
const std::string kLong(300, 'L');

class KeptSaveTest : public TestSupport::EngineFixture {
protected:
    void TearDown() override {
        // The shared writer outlives a test. Waiting comes first so that no write is still running
        // when its results are taken and the base class tears down; results or a fault left behind
        // would reach the next test.
        SaveWriter::Instance().Wait();
        static_cast<void>(SaveWriter::Instance().TakeResults());
        SaveFileSequence::ClearFaultForTests();
        EngineFixture::TearDown();
    }

    static std::string Document(const std::string& name) { return FileUtils::GetDocumentPath(name); }
    // The bytes a storage that never held the key writes for the owner as it is now.
    std::string Fresh(Note& note) {
        // A new file name for every call, so the storage cannot find anything written for an
        // earlier one.
        BinaryPersistentDataStorage fresh(Document("fresh-" + std::to_string(++freshFiles) + ".dat"));
        fresh.Store(note);
        return fresh.SnapshotBytes();
    }
    static std::string FileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened gives an empty string, which then fails the comparison with
        // the expected bytes.
        return {std::istreambuf_iterator<char>(in), {}};
    }

    int freshFiles = 0;
};

TEST_F(KeptSaveTest, ARecordRefreshedAsItsTextGrowsShrinksAndGoesWritesTheBytesOfANewOne) {
    // The text goes from 300 characters to one, to none, to an empty one and to 600; then there is
    // no record at all, and at last one again.
    const std::vector<Note::State> steps = {
        {kLong, 1, false},      {std::string("x"), 2, false}, {std::nullopt, 3, false}, {std::string(), -4, false},
        {kLong + kLong, 5, false}, {std::nullopt, 0, true},   {std::string("back"), 6, false},
    };
    BinaryPersistentDataStorage kept(Document("kept.dat"));
    Note note;
    // A plain pointer on purpose: a PersistentRecord held here would be a second holder, and the
    // next Store would put a new record in its place.
    const AbstractPersistentData* last = nullptr;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        note.state = steps[i];
        kept.Store(note);
        const std::string bytes = kept.SnapshotBytes();
        EXPECT_EQ(bytes, Fresh(note));

        // What a later launch reads from these bytes.
        const StorageDictionary read = BinarySerializer().Deserialize(bytes);
        // Without a record the key must still be in the file, as at() throws otherwise. Its value
        // is then not a record, and Bind is given null.
        const auto* record = std::get_if<PersistentRecord>(&read.at(note.key));
        Note loaded;
        loaded.BindPersistentData(record ? record->get() : nullptr);
        EXPECT_EQ(loaded.state.text, note.state.text);
        EXPECT_EQ(loaded.state.count, note.state.count);
        EXPECT_EQ(loaded.state.none, note.state.none);

        // A record that follows a record is the same one, refreshed.
        const AbstractPersistentData* now = kept.GetData(note.key).get();
        // Compared only when this step and the one before both have a record; after a step without
        // one, a new object is allowed.
        if (last && now) {
            EXPECT_EQ(now, last);
        }
        last = now;
    }
}

// Each case puts something else under the owner's key before Store. Besides the right bytes, the
// result must be a record of exactly the owner's class.
TEST_F(KeptSaveTest, WhateverElseIsUnderTheKeyGivesWayToTheOwnersOwnRecord) {
    struct Case {
        const char* what;
        // Made for each case, so that the storage is the value's one holder.
        StorageValue (*held)();
    };
    const std::vector<Case> cases = {
        {"a number", [] { return StorageValue(std::int32_t{5}); }},
        {"a text", [] { return StorageValue(std::string("text")); }},
        {"null", [] { return StorageValue(); }},
        {"a record of a class below the owner's",
         [] {
             auto record = std::make_shared<SignedNoteRecord>();
             record->text = "old";
             record->author = "someone";
             return StorageValue(PersistentRecord(std::move(record)));
         }},
        {"a record of another class", [] { return StorageValue(PersistentRecord(std::make_shared<OtherRecord>())); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BinaryPersistentDataStorage kept(Document("kept.dat"));
        Note note;
        // The value goes straight into the storage. If the test held the record too, it would be
        // replaced for that reason alone, and the case would say nothing about its class.
        kept.Set(note.key, c.held());
        note.state = {std::string("new"), 7, false};
        kept.Store(note);
        EXPECT_EQ(kept.SnapshotBytes(), Fresh(note));
        const PersistentRecord record = kept.GetData(note.key);
        ASSERT_NE(record, nullptr);
        // typeid compares the exact class; a dynamic_cast to NoteRecord would accept a
        // SignedNoteRecord as well.
        EXPECT_EQ(typeid(*record), typeid(NoteRecord));
    }
}

TEST_F(KeptSaveTest, ARecordSomeoneHoldsStaysTheSnapshotItWas) {
    BinaryPersistentDataStorage kept(Document("kept.dat"));
    Note note;
    note.state = {std::string("first"), 1, false};
    kept.Store(note);
    // This second holder is the point of the test: the next Store may not write into a record that
    // someone else can still see.
    const PersistentRecord held = kept.GetData(note.key);

    note.state = {std::string("second"), 2, false};
    kept.Store(note);
    EXPECT_EQ(dynamic_cast<const NoteRecord&>(*held).text, "first");
    const PersistentRecord now = kept.GetData(note.key);
    // Different objects, so the old text in held is not a matter of timing: later saves leave it
    // alone.
    EXPECT_NE(now, held);
    EXPECT_EQ(dynamic_cast<const NoteRecord&>(*now).text, "second");
    EXPECT_EQ(kept.SnapshotBytes(), Fresh(note));
}

// Contents of many sizes in turn: a big file, a small one, an empty one, a bigger one.
std::vector<StorageDictionary> ContentsOfManySizes() {
    // contents[2] is never filled, which makes it the empty file between a small one and the
    // biggest.
    std::vector<StorageDictionary> contents(4);
    // The texts are 0 to 199 letters long, 19900 in all, so entries of many lengths follow one
    // another.
    for (int i = 0; i < 200; ++i) contents[0].emplace("key-" + std::to_string(i), std::string(i, 'a'));
    contents[1].emplace("__gold__", Vesk::SecuredDouble(12.5));
    for (int i = 0; i < 400; ++i) contents[3].emplace("key-" + std::to_string(i), Vesk::SecuredInt(i));
    auto record = std::make_shared<NoteRecord>();
    record->text = kLong;
    contents[3].emplace("note", PersistentRecord(record));
    return contents;
}

TEST_F(KeptSaveTest, AKeptBufferThatShrinksThenGrowsHoldsTheBytesOfANewOne) {
    const BinarySerializer serializer;
    // Starts with text in the buffer, so SerializeInto fails the first round if it appends instead
    // of replacing.
    std::string buffer = "what the buffer held before";
    for (const StorageDictionary& content : ContentsOfManySizes()) {
        serializer.SerializeInto(content, buffer);
        EXPECT_EQ(buffer, serializer.Serialize(content));
        EXPECT_EQ(serializer.Deserialize(buffer).size(), content.size());
    }
}

TEST_F(KeptSaveTest, TheWriterWritesEachKeptSnapshotWholeAsTheFileShrinksAndGrows) {
    const BinarySerializer serializer;
    SaveWriter writer;
    const std::string path = Document("a.dat");
    std::string buffer;
    for (const StorageDictionary& content : ContentsOfManySizes()) {
        // Built apart from the buffer and before queueing, so the check does not depend on what
        // EnqueueKept leaves in it.
        const std::string expected = serializer.Serialize(content);
        serializer.SerializeInto(content, buffer);
        writer.EnqueueKept(path, buffer);
        // The file is read only once the write is done, and no two rounds overlap.
        writer.Wait();
        EXPECT_EQ(FileBytes(path), expected);
    }
}

TEST_F(KeptSaveTest, KeptResultsTellEachWriteAsItWentAndForgetAnEarlierFailure) {
    SaveWriter writer;
    const std::string a = Document("a.dat");
    const std::string b = Document("b.dat");
    std::string bytes = BinarySerializer().Serialize({});
    // Nothing clears this fault before the later writes, yet they must succeed: it strikes once
    // and is then used up.
    SaveFileSequence::InjectFaultForTests(SaveStep::MoveTemporary);
    writer.EnqueueKept(a, bytes);
    writer.Wait();
    {
        const auto results = writer.TakeKeptResults();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].path, a);
        EXPECT_TRUE(results[0].error.has_value());
    }
    // b is queued before a, so the results must come in the order of queueing. The earlier failure
    // of a must not show up again in its new result.
    for (const std::string* path : {&b, &a}) {
        bytes = BinarySerializer().Serialize({});
        writer.EnqueueKept(*path, bytes);
    }
    writer.Wait();
    const auto results = writer.TakeKeptResults();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].path, b);
    EXPECT_EQ(results[1].path, a);
    EXPECT_FALSE(results[0].error || results[1].error);
    // Taking the results empties the list, so each write is told once.
    EXPECT_TRUE(writer.TakeKeptResults().empty());
}

TEST_F(KeptSaveTest, MoreFilesThanTheWriterKeepsAreEachWrittenWithTheirOwnBytes) {
    SaveWriter writer;
    const auto bytesOf = [](int file, int round) {
        StorageDictionary content;
        content.emplace("file", std::int32_t{file});
        // The length differs for every file and round: file 7 of round 2 has 207 letters. Bytes
        // that land in another file, or stay from an earlier round, are therefore noticed.
        content.emplace("round", std::string(static_cast<std::size_t>(round * 100 + file), 'r'));
        return BinarySerializer().Serialize(content);
    };
    // Round 0 queues twenty files at once (none idle); round 1 writes twenty others one after
    // another, which take over idle places; round 2 comes back to the first twenty.
    const auto name = [this](int file, int round) {
        // Rounds 0 and 2 use file-0 to file-19, round 1 uses file-20 to file-39.
        return Document("file-" + std::to_string(round == 1 ? 20 + file : file) + ".dat");
    };
    for (int round = 0; round < 3; ++round) {
        // Holding the writer in the first round keeps all twenty files queued together. It is
        // released before Wait, since held writes could not finish.
        writer.HoldForTests(round == 0);
        for (int file = 0; file < 20; ++file) {
            std::string bytes = bytesOf(file, round);
            writer.EnqueueKept(name(file, round), bytes);
        }
        writer.HoldForTests(false);
        writer.Wait();
        for (int file = 0; file < 20; ++file) {
            SCOPED_TRACE(::testing::Message() << "round " << round << " file " << file);
            // The expected bytes are built again, as the queued string may no longer hold them.
            EXPECT_EQ(FileBytes(name(file, round)), bytesOf(file, round));
        }
        // The streamed message is evaluated only when the check fails, so error is dereferenced
        // only when it holds a value.
        for (const auto& result : writer.TakeKeptResults()) EXPECT_FALSE(result.error) << *result.error;
    }
}

}  // namespace
