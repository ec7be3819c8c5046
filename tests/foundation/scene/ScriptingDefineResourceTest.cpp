/*
 * Verifies that a settings resource is read from the resources root on first use, then served from
 * a cache until the resources are reset. Each test works in its own temporary folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/utils/ScriptingDefineResource.h"
#include "platform/assets/Resources.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

class ScriptingDefineResourceTest : public TestSupport::EngineFixture {
protected:
    // The root and the cache are shared by the whole process, so both are put back before the base
    // teardown. Otherwise later tests would read from the temporary folder.
    void TearDown() override {
        Engine::Resources::ResetForTests();
        Engine::Resources::SetRoot(IDLE_SOURCE_DIR "/content/resources");
        EngineFixture::TearDown();
    }
    TestSupport::TempDir resources;
};

TEST_F(ScriptingDefineResourceTest, LoadsOnceFromTheResourcesFolderAndAgainAfterAReset) {
    Engine::Resources::SetRoot(resources.Path());
    // A failed lookup is not remembered: once the file exists, the next call finds it.
    EXPECT_EQ(Tolvane::ScriptingDefineResource::Instance(), nullptr);

    std::ofstream(resources / "ScriptingDefineResource.json") << R"({"fields": {"adverts": true}})";
    auto* first = Tolvane::ScriptingDefineResource::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->adverts);
    EXPECT_FALSE(first->attribution);
    EXPECT_EQ(Tolvane::ScriptingDefineResource::Instance(), first);

    // Without the reset the cached first object would be returned and the rewritten file ignored.
    // Fields absent from the file read as false.
    Engine::Resources::ResetForTests();
    Engine::Resources::SetRoot(resources.Path());
    std::ofstream(resources / "ScriptingDefineResource.json") << R"({"fields": {"attribution": true}})";
    auto* second = Tolvane::ScriptingDefineResource::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->attribution);
    EXPECT_FALSE(second->adverts);
}

}  // namespace
