/*
 * Runs emoji bubbles and the loops that spawn them on a frame length that is exact in binary, so
 * that times can be checked to the frame. An anchor takes a bubble from the pool, picks a picture
 * from its category and holds the bubble until it ends by age, by request or by replacement, which
 * returns it to the pool and clears the anchor. The talking loops sit on top of the anchors and
 * add waits and turns. A static journal, filled by a component on the bubble template, records
 * where and when each copy appeared.
 */
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/Resources.h"
#include "platform/core/Camera.h"
#include "platform/pool/IPoolable.h"
#include "platform/pool/Pool.h"
#include "platform/ui/Image.h"
#include "presentation/emoji/Emoji.h"
#include "presentation/emoji/EmojiAutoSpawner.h"
#include "presentation/emoji/EmojiManager.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/emoji/PrefabResources.h"
#include "tests/support/EngineFixture.h"

namespace EmojiTests {
namespace {

using Engine::Vector3;

// Notes every time the pool hands out a bubble, with the anchor it went to.
class SpawnJournal : public Engine::Behaviour, public Engine::IPoolable {
public:
    // The copies are made by the pool, so the journal and the clock reach them through statics.
    // The clock is read without a check of its own, so it has to be set whenever the journal is.
    static inline std::vector<std::pair<std::string, double>>* journal = nullptr;
    static inline const double* clock = nullptr;
    void OnSpawn() override {}
    void OnDespawn() override {}

protected:
    // Notes the copy when it becomes active under an anchor, since the parent's name is the entry;
    // a copy without a parent is not recorded.
    void OnEnable() override {
        if (journal && transform()->parent()) journal->emplace_back(transform()->parent()->sceneObject()->name(), *clock);
    }
};

class EmojiBubbles : public TestSupport::EngineFixture {
protected:
    static constexpr double kDt = 1.0 / 16.0;  // exact in binary, so the pop times land on frames

    // The two resource files must be on disk before the root is set and the instances are first
    // asked for. Each stream is a temporary, so it closes and flushes at the end of its own
    // statement.
    void SetUp() override {
        EngineFixture::SetUp();
        // Drops the pools of earlier tests, so the copies served here come from this test's
        // template.
        Engine::Pool::ResetForTests();
        const std::string root = Documents().Path().string();
        std::ofstream(root + "/EmojiManager.json") << R"({"type": "EmojiManager", "fields": {
            "talk": {"positive": ["icon:smile", "icon:heart"], "negative": ["icon:frown"]},
            "socialTalk": {"positive": ["icon:coffee"], "negative": ["icon:ban"]}}})";
        std::ofstream(root + "/PrefabResources.json")
            << R"({"type": "PrefabResources", "fields": {"emojiPrefab": "Emoji Bubble"}})";
        Engine::Resources::SetRoot(root);
        SpawnJournal::journal = &journal;
        SpawnJournal::clock = &clock;

        Engine::SceneObject* bubble = MakeTemplate("Emoji Bubble");
        bubble->AddComponent<SpawnJournal>();
        auto* emoji = bubble->AddComponent<Emoji>();
        Engine::SceneObject* anim = Engine::SceneObject::Create("Anim", bubble->transform());
        emoji->animRoot = anim->transform();
        emoji->sr = anim->AddComponent<Engine::UI::Image>();
        emoji->animTime = 0.3f;
        // Linear, so that the scale reads as the share of the pop.
        emoji->animCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        ASSERT_NE(PrefabResources::Instance(), nullptr);
        // The bubble built here stands in for the prefab named in the file, which gives the tests
        // control over its pop time and curve.
        PrefabResources::Instance()->SetEmojiTemplate(emoji);
    }
    void TearDown() override {
        // The journal is a member of this fixture, so the static pointer is cleared before
        // anything can write to it during the teardown or later.
        SpawnJournal::journal = nullptr;
        EngineFixture::TearDown();
    }

    EmojiSpawner* Anchor(const std::string& name, float lifespan, const std::string& category = "Talk") {
        auto* anchor = MakeObjectWith<EmojiSpawner>(name);
        anchor->lifespan = lifespan;
        anchor->category.name = category;
        return anchor;
    }
    // The clock moves on after the step, so an entry made during a step carries the time at which
    // that frame began.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Step(kDt);
            clock += kDt;
        }
    }
    // Rounds to the nearest whole frame: 1.1 s is 17.6 frames and runs 18, while 6.1 s is 97.6 and
    // runs 98.
    void RunFor(double seconds) { Frames(static_cast<int>(seconds / kDt + 0.5)); }
    static float ScaleOf(Emoji* e) { return e->animRoot->localScale().x; }

    std::vector<std::pair<std::string, double>> journal;
    double clock = 0.0;
};

TEST_F(EmojiBubbles, PopsInStaysAndPopsOut) {
    struct Pop {
        float life;
        std::vector<std::pair<int, float>> scaleAtSixteenths;  // the bubble's clock, in frames of 1/16 s
        int framesToEnd;
    };
    // At 28/16 = 1.75 s the first bubble has 0.25 s left, so its scale is 0.25 / 0.3. The short
    // one rises until 0.2 s: 3/16 = 0.1875 s gives 0.1875 / 0.2 = 0.9375, and 4/16 = 0.25 s
    // already falls, at 0.15 / 0.2 = 0.75. Its 0.4 s are 6.4 frames, so it ends on the seventh.
    const std::vector<Pop> pops = {
        // 2 s with a 0.3 s pop: in over 0.3 s, full until 1.7 s, out until 2 s.
        {2.0f, {{0, 0.0f}, {2, 0.125f / 0.3f}, {8, 1.0f}, {27, 1.0f}, {28, 0.25f / 0.3f}, {30, 0.125f / 0.3f}}, 32},
        // 0.4 s: D is 0.2 s each way, so no full-size phase.
        {0.4f, {{0, 0.0f}, {2, 0.625f}, {3, 0.9375f}, {4, 0.75f}, {5, 0.4375f}}, 7},
    };
    for (const Pop& pop : pops) {
        SCOPED_TRACE(pop.life);
        EmojiSpawner* anchor = Anchor("Anchor", pop.life);
        Emoji* e = anchor->Spawn(true);
        ASSERT_NE(e, nullptr);
        int done = 0;
        for (const auto& [sixteenths, scale] : pop.scaleAtSixteenths) {
            // A frame shows the clock as it stood before the frame advanced it.
            const int frames = sixteenths == 0 ? 0 : sixteenths + 1;
            // The listed times count from the spawn, so only the frames not yet run are added.
            Frames(frames - done);
            done = frames;
            EXPECT_NEAR(ScaleOf(e), scale, 1e-4) << "at " << sixteenths << "/16 s";
        }
        // Stops one frame short of the end. For the first bubble the last check left 31 frames
        // done, so 32 - 1 - 31 = 0 more are run here.
        Frames(pop.framesToEnd - 1 - done);
        EXPECT_TRUE(Engine::Pool::IsSpawned(e->sceneObject())) << "still living one frame before its end";
        EXPECT_EQ(anchor->CurrentEmoji.Get(), e);
        Frames(1);
        EXPECT_FALSE(Engine::Pool::IsSpawned(e->sceneObject())) << "back in the pool";
        EXPECT_EQ(anchor->CurrentEmoji.Get(), nullptr);
        Engine::Object::DestroyImmediate(anchor->sceneObject());
    }
}

TEST_F(EmojiBubbles, ASecondBubbleReplacesTheFirstAtOnce) {
    EmojiSpawner* anchor = Anchor("Anchor", 2.0f);
    EmojiSpawner* other = Anchor("Other", 2.0f);
    Emoji* first = anchor->Spawn(true, 0);
    Engine::Ref<Engine::SceneObject> firstObject(first->sceneObject());
    Frames(2);
    Emoji* second = anchor->Spawn(false, 0);
    ASSERT_NE(second, nullptr);
    // The first went back to the pool before the second was taken, so the copy may be the same.
    EXPECT_EQ(second->sceneObject(), firstObject.Get());
    EXPECT_FLOAT_EQ(second->livedTime, 0.0f);
    EXPECT_EQ(anchor->CurrentEmoji.Get(), second);
    // Counting the anchor's children shows that the first bubble did not stay behind beside the
    // second.
    EXPECT_EQ(anchor->GetComponentsInChildren<Emoji>(false).size(), 1u);
    EXPECT_EQ(second->sr->sprite(), "icon:frown");
    EXPECT_EQ(journal.size(), 2u);

    // Ending a bubble twice hands it back once; the anchor it left never touches its next use.
    second->InstantDespawn();
    second->InstantDespawn();
    EXPECT_EQ(anchor->CurrentEmoji.Get(), nullptr);
    Emoji* reused = other->Spawn(false, 0);
    EXPECT_EQ(reused->sceneObject(), firstObject.Get()) << "the pooled copy serves the other anchor now";
    // The anchor's bubble has ended, so this must do nothing. Had the anchor kept a pointer to the
    // shared copy, it would end the bubble that now belongs to the other anchor.
    anchor->Despawn();
    EXPECT_EQ(other->CurrentEmoji.Get(), reused);
    EXPECT_TRUE(Engine::Pool::IsSpawned(reused->sceneObject()));
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Warning), 0u);
}

// The hand-back handler is kept over a copy's uses; whatever else a use left on onDespawn goes
// with it, and each end reaches only the anchor of its own use.
TEST_F(EmojiBubbles, AnotherUseOfTheCopyStartsWithOnlyTheHandBack) {
    EmojiSpawner* anchor = Anchor("Anchor", 2.0f);
    EmojiSpawner* other = Anchor("Other", 2.0f);
    Emoji* first = anchor->Spawn(true, 0);
    ASSERT_NE(first, nullptr);
    int extraEnds = 0;
    // Stands for any handler that a single use adds; it should hear the end of that use and no
    // later one.
    first->onDespawn.Add(first, "watch", [&extraEnds] { ++extraEnds; });
    first->InstantDespawn();
    EXPECT_EQ(extraEnds, 1);
    EXPECT_EQ(anchor->CurrentEmoji.Get(), nullptr);

    for (int use = 0; use < 2; ++use) {
        SCOPED_TRACE(use);
        Emoji* again = other->Spawn(true, 0);
        ASSERT_NE(again, nullptr);
        // Only the first round has a single copy in the pool. After it two copies lie there, and
        // which of them comes next is left to the pool.
        if (use == 0) {
            ASSERT_EQ(again, first) << "the copy handed back serves again";
        }
        EXPECT_EQ(again->onDespawn.Count(), 1u);
        // Both anchors hold a bubble now, so ending one can show whether the other anchor is
        // touched.
        Emoji* onAnchor = anchor->Spawn(true, 0);
        ASSERT_NE(onAnchor, again);
        again->InstantDespawn();
        EXPECT_FALSE(Engine::Pool::IsSpawned(again->sceneObject()));
        EXPECT_EQ(other->CurrentEmoji.Get(), nullptr);
        EXPECT_EQ(anchor->CurrentEmoji.Get(), onAnchor) << "another anchor's bubble is left alone";
        anchor->Despawn();
    }
    EXPECT_EQ(extraEnds, 1) << "the watcher went with the use it was added to";
}

TEST_F(EmojiBubbles, ManualDespawnJumpsToThePopOut) {
    EmojiSpawner* anchor = Anchor("Anchor", 2.0f);
    Emoji* e = anchor->Spawn(true);
    Frames(2);
    e->ManualDespawn();
    // The pop-out starts at 2 - 0.3 = 1.7 s, and the bubble's clock jumps straight there.
    EXPECT_FLOAT_EQ(e->livedTime, 1.7f);
    Frames(1);
    EXPECT_NEAR(ScaleOf(e), 1.0f, 1e-5) << "full size for that frame";
    Frames(1);
    EXPECT_NEAR(ScaleOf(e), (2.0f - 1.7625f) / 0.3f, 1e-4);
    // The clock stands at 1.7 + 2/16 = 1.825 s, already past the start of the pop-out, so a second
    // request changes nothing. Two more frames bring it to 1.95 s, and the third passes 2 s and
    // ends the bubble.
    e->ManualDespawn();
    EXPECT_NEAR(e->livedTime, 1.825f, 1e-5) << "never backwards";
    Frames(2);
    EXPECT_TRUE(Engine::Pool::IsSpawned(e->sceneObject()));
    Frames(1);
    EXPECT_FALSE(Engine::Pool::IsSpawned(e->sceneObject()));
}

TEST_F(EmojiBubbles, ALifespanOfZeroEndsOnTheFirstFrame) {
    EmojiSpawner* anchor = Anchor("Anchor", 0.0f);
    Emoji* e = anchor->Spawn(true);
    ASSERT_NE(e, nullptr);
    // Even with no time to live the bubble is handed out and held by its anchor; it ends in the
    // first step, not inside Spawn, so the caller gets a usable pointer.
    EXPECT_EQ(anchor->CurrentEmoji.Get(), e);
    Frames(1);
    EXPECT_EQ(anchor->CurrentEmoji.Get(), nullptr);
    EXPECT_FALSE(Engine::Pool::IsSpawned(e->sceneObject()));
}

TEST_F(EmojiBubbles, EmptyPicturesAndMissingCategories) {
    // This category is known to the manager but the file gives it no pictures, so the spawn logs
    // an error and goes on. An unknown category, further down, is refused before the current
    // bubble is touched.
    EmojiSpawner* anchor = Anchor("Anchor", 1.0f, "Learning");
    Emoji* e = anchor->Spawn(true);
    ASSERT_NE(e, nullptr) << "shown without a picture";
    EXPECT_EQ(e->sr->sprite(), "");
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "Positive emojis empty"));
    anchor->Spawn(false);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "Negative emojis empty"));
    Emoji* shown = anchor->CurrentEmoji.Get();
    ASSERT_NE(shown, nullptr);

    anchor->category = EmojiSelector("Nope");
    EXPECT_EQ(anchor->Spawn(true), nullptr);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "Property Nope not found in EmojiManager"));
    EXPECT_EQ(anchor->CurrentEmoji.Get(), shown) << "a spawn without a category keeps the bubble";
    EXPECT_TRUE(Engine::Pool::IsSpawned(shown->sceneObject()));
}

TEST_F(EmojiBubbles, BubblesFaceTheMainCamera) {
    auto* camera = MakeObjectWith<Engine::Camera>("Camera");
    camera->sceneObject()->SetTag("MainCamera");
    camera->transform()->SetRotation(Engine::Quaternion::Euler(10.0f, 30.0f, 0.0f));
    EmojiSpawner* anchor = Anchor("Anchor", 1.0f);
    // The anchor is turned away from the camera, so a bubble that merely took over its parent's
    // rotation would fail. No frame runs before the check, so the bubble has to be turned during
    // the spawn.
    anchor->transform()->SetRotation(Engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    Emoji* e = anchor->Spawn(true);
    const Vector3 want = camera->transform()->rotation() * Vector3::forward();
    EXPECT_LT((e->transform()->rotation() * Vector3::forward() - want).magnitude(), 1e-4f);
}

TEST_F(EmojiBubbles, ClearsLeftoverBubblesAtCreation) {
    auto* anchorObject = MakeObject("Anchor");
    // Keeps the spawner from waking until the leftover is in place, since the clearing happens
    // when the object is activated.
    anchorObject->SetActive(false);
    auto* leftover = Engine::SceneObject::Create("Leftover", anchorObject->transform());
    leftover->AddComponent<Emoji>();
    Engine::Ref<Engine::SceneObject> leftoverRef(leftover);
    anchorObject->AddComponent<EmojiSpawner>();
    anchorObject->SetActive(true);
    EXPECT_FALSE(leftoverRef);
}

// The talking loops.

TEST_F(EmojiBubbles, IndividualLoopWaitsLifespanThenInterval) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        journal.clear();
        clock = 0.0;
        EmojiSpawner* anchor = Anchor("Talker", 1.0f);
        auto* loop = anchor->sceneObject()->AddComponent<EmojiAutoSpawner>();
        loop->playOnEnable = false;
        loop->emoji = anchor;
        loop->spawnInterval = {1.0f, 1.0f};
        loop->SetTimeScale(scale);
        loop->Spawn();
        // A cycle is 1 s of lifespan and 1 s of interval, so bubbles are due at 2, 4 and 6 s, or
        // at 1, 2 and 3 s with the doubled scale. The run ends before the fourth in both cases.
        // The tolerance grows with the index because late frames add up from wait to wait.
        RunFor(6.9 / scale);
        ASSERT_EQ(journal.size(), 3u);
        for (std::size_t i = 0; i < journal.size(); ++i) {
            // Each wait ends on the first frame after its time is up.
            EXPECT_NEAR(journal[i].second, 2.0 * static_cast<double>(i + 1) / scale, 3.5 * kDt * static_cast<double>(i + 1))
                << "bubble " << i;
        }
        if (scale == 2.0f) {
            // The bubble's own clock is not the loop's: it still lives one second.
            Emoji* e = anchor->CurrentEmoji.Get();
            ASSERT_NE(e, nullptr);
            EXPECT_FLOAT_EQ(e->timeScale(), 1.0f);
        }
        loop->Stop();
        Engine::Object::DestroyImmediate(anchor->sceneObject());
        RunFor(10.0);
    }
}

TEST_F(EmojiBubbles, StoppedLoopStaysOffOverReenabling) {
    EmojiSpawner* anchor = Anchor("Talker", 0.5f);
    auto* loop = anchor->sceneObject()->AddComponent<EmojiAutoSpawner>();
    loop->playOnEnable = false;
    loop->emoji = anchor;
    loop->spawnInterval = {0.5f, 0.5f};
    loop->Spawn();
    RunFor(1.5);
    EXPECT_EQ(journal.size(), 1u);
    loop->Stop();
    EXPECT_FALSE(loop->spawn.IsRunning());
    // Stop is remembered, so enabling the component again does not restart the loop. Hiding the
    // object, as done further down, only interrupts it.
    loop->SetEnabled(false);
    loop->SetEnabled(true);
    RunFor(5.0);
    EXPECT_EQ(journal.size(), 1u);

    // A loop cut off by hiding its object comes back when it is shown again.
    loop->Spawn();
    RunFor(0.5);
    anchor->sceneObject()->SetActive(false);
    RunFor(5.0);
    const std::size_t before = journal.size();
    anchor->sceneObject()->SetActive(true);
    // One cycle takes 0.5 + 0.5 = 1 s, so this span has room for a single new bubble.
    RunFor(1.1);
    EXPECT_EQ(journal.size(), before + 1);
}

TEST_F(EmojiBubbles, ConversationTakesTurns) {
    EmojiSpawner* first = Anchor("First", 1.0f);
    EmojiSpawner* second = Anchor("Second", 1.0f, "SocialTalk");
    auto* loop = MakeObjectWith<EmojiAutoSpawner>("Conversation");
    loop->playOnEnable = false;
    loop->spawnType = EmojiAutoSpawner::SpawnType::Conversation;
    loop->emoji = first;
    loop->secondaryEmoji = second;
    loop->spawnInterval = {0.5f, 0.5f};
    loop->Spawn();
    RunFor(6.1);
    // The first bubble waits for the interval alone; each later one waits for the other's lifespan
    // and the interval, 1 + 0.5 = 1.5 s. The next would be due at 6.5 s, after the run has ended.
    const std::vector<std::pair<std::string, double>> want = {{"First", 0.5}, {"Second", 2.0}, {"First", 3.5}, {"Second", 5.0}};
    ASSERT_EQ(journal.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(journal[i].first, want[i].first);
        EXPECT_NEAR(journal[i].second, want[i].second, (2.0 * static_cast<double>(i) + 2.5) * kDt);
    }
    ASSERT_NE(second->CurrentEmoji.Get(), nullptr);
    // Each speaker uses the category of its own anchor, so the second one draws from the social
    // pictures.
    EXPECT_EQ(second->CurrentEmoji->sr->sprite(), "icon:coffee");
}

TEST_F(EmojiBubbles, PlayOnEnableStartsTheLoop) {
    EmojiSpawner* anchor = Anchor("Talker", 0.5f);
    // The loop gets its anchor and its interval while the object is inactive; activation then
    // starts it without a call to Spawn, as playOnEnable is on unless it is cleared.
    anchor->sceneObject()->SetActive(false);
    auto* loop = anchor->sceneObject()->AddComponent<EmojiAutoSpawner>();
    loop->emoji = anchor;
    loop->spawnInterval = {0.5f, 0.5f};
    anchor->sceneObject()->SetActive(true);
    EXPECT_TRUE(loop->spawn.IsRunning());
    RunFor(1.1);
    EXPECT_EQ(journal.size(), 1u);
}

}  // namespace
}  // namespace EmojiTests
