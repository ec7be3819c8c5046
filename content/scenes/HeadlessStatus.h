#pragma once
// HeadlessStatus: what the headless game shows instead of screens, and its pause handling.
//
// - Every statusInterval seconds of unscaled time it logs one status line: the current world,
//   its gold, its income per second and the shared diamonds ("Status: man.dat | gold 1.2K |
//   income 15/s | diamonds 0"). Nothing is logged while no world is current.
// - Once per session, as soon as the current world is operating, and again after every resume,
//   it offers the offline income in the log: the gold the world would grant for its time away
//   ("Offline income on offer: {gold} for {seconds} s away"), or that there is none.
// The saving at a pause is the bootstrap's, on the same object. Kept on the "Bootstrap" object of
// the first scene, so it outlives the game scene's loads.
#include <string>

#include "platform/core/Behaviour.h"

class HeadlessStatus : public Engine::Behaviour {
public:
    float statusInterval = 5.0f;

    // The status text of the current world, or none ("") while no world is current.
    static std::string StatusLine();

protected:
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    void OfferOfflineIncome();

    float sinceStatus = 0.0f;
    bool offered = false;
};
