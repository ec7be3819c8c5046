#pragma once
// UpgradeCongratzPopup: the congratulations on an aspect's new visual level. Its data is a list of
// three: the aspect (Aspect* or Ref<Aspect>), the bonus (a secured amount) and the room's
// snapshot (shared Texture2D). The snapshot becomes a sprite registered under SnapshotSpriteName
// for the popup's image while the popup is open.
// - On dismissal, by any road (close, back key, video), the aspect's own world (which need not be
//   the current one) gains Bonus x bonusMult once; then the sprite and the texture are let go and
//   an interstitial opportunity follows.
// - A completed video (RewardType Evolve) sets bonusMult to 3 and dismisses the popup at once, so
//   the grant on dismissal pays three times the bonus.
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "economy/items/Aspect.h"
#include "economy/secured/SecuredDouble.h"
#include "foundation/binding/IDataProvider.h"
#include "platform/core/Ref.h"
#include "platform/core/Texture.h"
#include "platform/ui/Sprite.h"
#include "ui/popups/Popup.h"

class UpgradeCongratzPopup : public Popup, public IDataProvider {
public:
    static constexpr const char* SnapshotSpriteName = "Congratz/Snapshot";

    // The data list a room opens the popup with.
    static std::vector<Engine::Any> MakeData(::Aspect* target, Vesk::SecuredDouble reward,
                                             std::shared_ptr<Engine::Texture2D> texture);

    UpgradeCongratzPopup() = default;
    UpgradeCongratzPopup(const UpgradeCongratzPopup& other) : Popup(other) {}

    bool videoing = false;
    int bonusMult = 1;

    ::Aspect* Aspect() const { return aspect.Get(); }
    const std::string& Desc() const { return desc; }
    Vesk::SecuredDouble Bonus() const { return bonus; }
    std::string BonusString() const { return bonus.ToString(); }
    std::string TripleBonusString() const { return (bonus * Vesk::SecuredDouble(3.0)).ToString(); }
    std::string AspectName() const;
    const std::shared_ptr<Engine::Texture2D>& CapturedTex() const { return capturedTex; }
    const std::shared_ptr<Engine::UI::Sprite>& CaptureSprite() const { return captureSprite; }
    std::string CaptureSpriteName() const { return captureSprite ? SnapshotSpriteName : std::string(); }

    void OnVideoButtonPressed();

    // What it was opened with, while it is open.
    ::Aspect* DataAspect() const { return Aspect(); }
    Vesk::SecuredDouble Reward() const { return bonus; }
    std::shared_ptr<Engine::Texture2D> Texture() const { return capturedTex; }

    DataChangedEvent OnDataChangedEvent;
    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return typeid(UpgradeCongratzPopup); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnBeginShow(const Engine::Any& data, bool animated) override;
    void OnDismissed() override;
    void OnDestroy() override;

private:
    void Grant();
    void ReleaseSnapshot();

    Engine::Ref<::Aspect> aspect;
    std::string desc;
    Vesk::SecuredDouble bonus;
    std::shared_ptr<Engine::Texture2D> capturedTex;
    std::shared_ptr<Engine::UI::Sprite> captureSprite;
};
