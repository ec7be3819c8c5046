#pragma once
// MainGameTabAspect: the page of one aspect tab, a row (GeneratorView) per generator of the
// current world's aspect of its TabType.
// - Init: the scroll content's children are destroyed at once (the template's sample rows).
// - OnWorldChanged: the rows are rebuilt for the new world's aspect; the aspect's new unlocks
//   change the page's description.
// - Enabled with an aspect: every row raises all its filters.
// - GetTabDesc: the status text of the last visual generator above level 0, else of the first
//   generator, else the aspect's default status; empty without an aspect.
// - ScrollTo(generator): after a forced layout rebuild, the content moves by (viewport - row)
//   over 0.45 s (OutBack).
#include <string>
#include <vector>

#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "platform/core/Ref.h"
#include "ui/main/MainGameTabContent.h"

class Aspect;
class Generator;
class GeneratorView;

class MainGameTabAspect : public MainGameTabContent {
public:
    MainGameTabAspect() = default;
    MainGameTabAspect(const MainGameTabAspect& other)
        : MainGameTabContent(other), generatorViewPrefab(other.generatorViewPrefab) {}
    ~MainGameTabAspect() override;

    Engine::Ref<GeneratorView> generatorViewPrefab;

    ::Aspect* Aspect() const { return aspect.Get(); }
    std::vector<GeneratorView*> generatorViews() const;
    Engine::Transform* generatorViewsParent() const { return scrollContent(); }

    void Init() override;
    void OnWorldChanged(Vesk::World* world) override;
    std::string GetTabDesc() override;
    void ScrollTo(::Generator* generator);

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Leave();
    void OnNewGeneratorUnlocked(::Generator&) { OnDescChanged(); }

    Engine::Ref<::Aspect> aspect;
    std::vector<Engine::Ref<GeneratorView>> views;
};
