// The gallery page of the work stages: each one in its room, as the game scene builds it, after
// a fixed seed and a few seconds of play, with an actor and a bubble on the picture.
#include <gtest/gtest.h>

#include "tests/gallery/StageGalleryFixture.h"

namespace {

class StageGalleryTest : public Gallery::StageGalleryFixture {};

TEST_F(StageGalleryTest, TheManWorldsWorkStages) {
    ShootStages({{AspectType::Career, 1, "stage-man-home-office", "Avatar"},
                 {AspectType::Career, 2, "stage-man-shoe-factory", "Worker 1"},
                 {AspectType::Career, 3, "stage-man-office", "Employee 2"},
                 {AspectType::Career, 4, "stage-man-ceo-office", "Avatar"},
                 {AspectType::Health, 1, "stage-man-kitchen", "Chef"}},
                Canvases::AsBuilt);
}

TEST_F(StageGalleryTest, TheWomanWorldsStudy) {
    SwitchWorld();
    ShootStages({{AspectType::Career, 1, "stage-woman-study", "Avatar"}}, Canvases::AsBuilt);
}

}  // namespace
