#pragma once
// The tab framework the main screen's panel and the shop are built from.
// - TabGroup: the buttons (TabPointer) below it, inactive ones too when includeInactiveTabs,
//   looked up on first use and cached until RefreshTabPointers(). InitTabs() gives every button's
//   page its Init(), hides it and deselects the button. SelectTab(pointer) deselects and hides
//   every other selected button's page, then selects the button and shows its page (again, even
//   when it already showed) and raises onTabPointerSelected. A button's press reaches
//   OnTabPointerRequestSelect, which in the base just selects.
// - TabPointer: one button; RequestSelect() asks the group among its parents.
// - TabContent: one page; Show() marks it showing, activates it and calls OnShown(); Hide() marks
//   it hidden, calls OnHidden() and deactivates it.
// Main thread only.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Event.h"

class TabPointer;
class TabContent;

class TabGroup : public Engine::Behaviour {
public:
    TabGroup() = default;
    TabGroup(const TabGroup& other) : Behaviour(other), includeInactiveTabs(other.includeInactiveTabs) {}

    bool includeInactiveTabs = false;
    Engine::Event<TabPointer*> onTabPointerSelected;

    // The live buttons among those cached.
    std::vector<TabPointer*> TabPointers();

    virtual void RefreshTabPointers();
    virtual void InitTabs();
    virtual void OnTabPointerRequestSelect(TabPointer* pointer);
    virtual void SelectTab(TabPointer* pointer);
    void SelectTab(int index);

private:
    std::vector<Engine::Ref<TabPointer>> _tabPointers;
    bool pointersFound = false;
};

class TabPointer : public Engine::Behaviour {
public:
    TabPointer() = default;
    TabPointer(const TabPointer& other) : Behaviour(other), _targetContent(other._targetContent), isSelected(other.isSelected) {}

    virtual TabContent* TargetContent() const { return _targetContent.Get(); }
    virtual void SetTargetContent(TabContent* content) { _targetContent = Engine::Ref<TabContent>(content); }
    virtual void RequestSelect();
    virtual void SetSelected(bool selected) { isSelected = selected; }
    bool IsSelected() const { return isSelected; }

    TabGroup* tabGroup();

protected:
    Engine::Ref<TabContent> _targetContent;
    bool isSelected = false;

private:
    Engine::Ref<TabGroup> _tabGroup;
};

class TabContent : public Engine::Behaviour {
public:
    TabContent() = default;
    TabContent(const TabContent& other) : Behaviour(other) {}

    bool isShowing = false;

    void Show();
    void Hide();
    TabGroup* tabGroup();

    virtual void Init() {}
    virtual void OnShown() {}
    virtual void OnHidden() {}

private:
    Engine::Ref<TabGroup> _tabGroup;
};
