/*
 * Builds six rooms for the woman's Career, Health and Social stages out of boxes, actors, sprites
 * and effects, and registers each room's root under the same key that named its environment. Each
 * builder starts from Shell, which yields the room root, its speed listener and the player's
 * avatar, then turns that avatar into the stage's main character by adding components to it.
 * Props, paths and spots are handed to those components as references, and the room's speed
 * listener is passed on to their animators, movers and time scales. The three builders with a
 * separate stage object keep it inactive until its references are set. The fashion stage's models
 * and assistant are instead templates in a pool outside the room, so they carry speed listeners of
 * their own.
 */
#include "content/scenes/WomanCharacterStageBuilders.h"

#include <memory>
#include <string>
#include <vector>

#include "components/animation/AnimationStateListeners.h"
#include "components/animation/AnimationStateTellers.h"
#include "content/scenes/AvatarBuilder.h"
#include "content/scenes/EnvironmentBuilders.h"
#include "content/scenes/Palette.h"
#include "content/scenes/StageBuilderKit.h"
#include "economy/world/World.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "platform/assets/Resources.h"
#include "platform/core/Texture.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "presentation/avatar/PlayerAvatar.h"
#include "presentation/camera/RoomCameraPivot.h"
#include "presentation/emoji/EmojiAutoSpawner.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "presentation/rooms/RoomTemplates.h"
#include "presentation/speedup/RoomSpeedUpListener.h"
#include "presentation/speedup/TweenSpeedup.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "stages/woman/FashionCEOStage.h"
#include "stages/woman/SpaYogaStage.h"
#include "stages/woman/WomanCookingStage.h"
#include "stages/woman/WomanHighTechStage.h"

namespace WomanCharacterStageBuilders {
namespace {

using namespace StageKit;
using Engine::Animation::Animator;
using Engine::Render::ParticleSystem;
using Engine::Render::Sprite;
using Engine::Render::SpriteRenderer;

// A prop held by an actor or lying about: a box below a holder, so that the holder can be hidden.
SceneObject* Prop(const std::string& name, Transform* parent, Vector3 at, Vector3 size, const Color& color,
                  bool shown = false) {
    // The position belongs to the holder and the box sits at its origin, so code that keeps the
    // returned object can move or hide the prop without knowing about the shape inside. Props
    // start hidden unless the caller passes true for `shown`.
    SceneObject* holder = Child(name, parent, at);
    Box("Shape", holder->transform(), Vector3::zero(), size, color);
    holder->SetActive(shown);
    return holder;
}

// An effect that flows while its emission is on (the stages switch the emission only).
ParticleSystem* Stream(const std::string& name, Transform* parent, Vector3 at) {
    ParticleSystem* system = Effect(name, parent, at);
    // With looping on, the one-second duration is just the length of a cycle and the stream does
    // not end by itself. At 12 particles per second, each cycle emits about 12 while the emission
    // is on.
    system->loop = true;
    system->playOnAwake = true;
    system->duration = 1.0f;
    system->rateOverTime = 12.0f;
    return system;
}

Animator* Controller(SceneObject* actor, const std::string& name, RoomSpeedUpListener* speed) {
    // Callers pass the short name and the prefix is added here, so "Cook" asks for "Woman/Cook". A
    // controller stored under another prefix can't be reached through this helper.
    return Animate(actor, "Woman/" + name, speed);
}

// What a builder needs from its shell: `root` is the parent for the set and the value the builder
// returns for registration, `speed` drives the room's animators, movers and scales, and `avatar`
// becomes the main character.
struct Room {
    SceneObject* root = nullptr;
    RoomSpeedUpListener* speed = nullptr;
    SceneObject* avatar = nullptr;
};

// The room's shell and the player's avatar standing at `avatarX`.
Room Shell(Transform* holder, const std::string& name, RoomType type, const Color& wall, float avatarX) {
    // The avatar always starts on the floor at z -0.3. Builders that need another height or depth
    // set the local position again afterwards, as the podium, the yoga mat and the massage table
    // do, so a change to `avatarX` alone does not move those characters.
    Env env = Environment(holder, name, wall);
    Room room{env.root, env.speed, nullptr};
    room.avatar = Player(env.root->transform(), type, AvatarBuilder::Figure::Woman, {avatarX, kFloor, -0.3f});
    return room;
}

// --- High-tech presentation ----------------------------------------------------------------------

// A slide of 32 x 18 pixels: a title bar and `bars` columns of a chart in `ink`.
std::shared_ptr<Sprite> Slide(const std::string& name, const Color& ink, int bars) {
    // The bars take a five-pixel pitch from x = 4, three inked and two blank, so six columns are
    // the most that fit in 32 pixels. With `bars` = 4 the integer division gives upper limits of
    // 5, 8, 10 and 13, so the columns are 3, 6, 8 and 11 pixels high. The last column ends at row
    // 12 for each count, one blank row below the title.
    auto texture = std::make_shared<Engine::Texture2D>(32, 18);
    const Engine::Color32 paper{245, 245, 250, 255};
    const Engine::Color32 pen = Engine::Color32(ink);
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool title = y >= 14 && y <= 15 && x >= 3 && x <= 20;
            const int column = (x - 4) / 5;
            // The order of the tests matters. `x >= 4` rejects the left margin, where x = 1 would
            // otherwise give remainder -3 and column 0 and be inked. `column < bars` comes before
            // the division, so a count of zero draws no bars instead of dividing by zero.
            const bool bar = x >= 4 && (x - 4) % 5 < 3 && column < bars && y >= 2 && y < 3 + (column + 1) * 10 / bars;
            texture->SetPixel(x, y, title || bar ? pen : paper);
        }
    }
    texture->Apply();
    // At 6 pixels per unit the slide measures about 5.33 x 3 units, which leaves a narrow border
    // inside the 5.6 x 3.3 screen frame. A change to the texture size or to this scale has to keep
    // that fit.
    auto slide = Sprite::Create(texture, Engine::Rect(0, 0, 32, 18), {0.5f, 0.5f}, 6.0f);
    slide->name = name;
    return slide;
}

// Presenter, audience and the two employees are each built with their own component and then
// handed to the stage controller, which holds the references to them. The screen is not handed
// over: it runs by its own interval and its own scale binding.
SceneObject* HighTech(Transform* holder) {
    Room room = Shell(holder, "Woman/Career/Env7", RoomType::Career, Color(0.16f, 0.18f, 0.26f, 1.0f), -3.6f);
    Transform* root = room.root->transform();
    Box("Podium", root, {-3.6f, kFloor + 0.15f, 0.4f}, {2.4f, 0.3f, 1.6f}, kMetal);
    Box("Screen Frame", root, {1.6f, kFloor + 5.2f, 1.9f}, {5.6f, 3.3f, 0.1f}, kDark);

    SceneObject* stageObject = Child("Stage", root);
    // Inactive while the cast is being built, so the controller first becomes active with its
    // character, audience and employees already assigned. The matching SetActive(true) must stay
    // after the last assignment.
    stageObject->SetActive(false);
    auto* stage = stageObject->AddComponent<WomanHighTechStageController>();
    BindScale(room.speed, stage);

    // The screen: slides fading in and out on its own speed.
    SceneObject* screenObject = Child("Screen", root, {1.6f, kFloor + 5.2f, 1.8f});
    auto* renderer = screenObject->AddComponent<SpriteRenderer>();
    auto* screen = screenObject->AddComponent<WomanHighTechScreen>();
    screen->sprite = renderer;
    screen->sprites = {Slide("Growth", Palette::Career, 4), Slide("Launch", Palette::Social, 3),
                       Slide("Reach", Palette::Health, 5)};
    // The renderer begins with the first slide at alpha zero, so the screen is blank until its
    // component fades a slide in. The object sits at z 1.8, just in front of the frame, whose
    // front face is at 1.85.
    renderer->SetSprite(screen->sprites.front());
    renderer->SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
    screen->changeInterval = {3.0f, 5.0f};
    BindScale(room.speed, screen);

    // The presenter with her remote.
    SceneObject* presenterObject = room.avatar;
    // The podium is 0.3 high and centred 0.15 above the floor, so its top is at 0.3 and she stands
    // on it. Shell had placed her at floor level.
    presenterObject->transform()->SetLocalPosition({-3.6f, kFloor + 0.3f, 0.2f});
    auto* presenter = presenterObject->AddComponent<WomanHighTechMainCharacter>();
    presenter->animator = Controller(presenterObject, "HighTechPresenter", room.speed);
    presenter->talkInterval = {2.0f, 4.0f};
    Prop("Remote", presenterObject->transform(), {0.45f, 2.0f, -0.45f}, {0.12f, 0.35f, 0.1f}, kDark, true);
    presenterObject->AddComponent<WomanHighTechAnimEvent>();
    stage->mainCharacter = presenter;

    // The audience in the front row, on stools.
    const Color shirts[] = {Palette::Career, Palette::Social, Palette::Health, Color(0.7f, 0.5f, 0.3f, 1.0f)};
    // The four seats fall at x = -1.2, 0.7, 2.6 and 4.5. The bound matches the size of `shirts`,
    // so a further seat needs a further colour. Each member is raised 0.6, the height of the
    // stool, and drawn in front of it by the smaller z.
    for (int i = 0; i < 4; ++i) {
        const float x = -1.2f + 1.9f * static_cast<float>(i);
        Box("Stool " + std::to_string(i), root, {x, kFloor + 0.3f, -2.0f}, {0.8f, 0.6f, 0.6f}, kWood);
        SceneObject* member = Actor(root, "Audience " + std::to_string(i), {x, kFloor + 0.6f, -2.2f}, shirts[i]);
        member->transform()->SetLocalScale({0.85f, 0.85f, 0.85f});
        auto* audience = member->AddComponent<WomanHighTechAudience>();
        audience->animator = Controller(member, "HighTechAudience", room.speed);
        audience->emoji = Bubble(member, "Default", 3.0f);
        audience->actionInterval = {3.0f, 7.0f};
        // Paper and pen both start hidden and go into one list, which lets the audience component
        // handle them together as the note-taking props.
        audience->penPaper.emplace_back(Prop("Paper", member->transform(), {0.3f, 1.1f, -0.4f}, {0.45f, 0.05f, 0.35f}, kWhite));
        audience->penPaper.emplace_back(Prop("Pen", member->transform(), {0.45f, 1.3f, -0.45f}, {0.04f, 0.3f, 0.04f}, kDark));
        auto* exits = member->AddComponent<Tolvane::AnimationStateExitListener>();
        // The handler is given as a string, so the compiler does not check it: renaming the method
        // means changing this text too. The yoga room binds its exit handler under a different
        // name, OnAnimatorStateExit.
        exits->onEvent.Bind(Ref<Engine::Object>(audience), "OnAnimStateExit");
        stage->audiences.emplace_back(audience);
    }

    // The employee at the screen, between its two ends.
    SceneObject* helperObject = Actor(root, "Screen Employee", {4.9f, kFloor, 0.8f}, Color(0.3f, 0.6f, 0.6f, 1.0f));
    auto* helper = helperObject->AddComponent<WomanHighTechScreenEmployee>();
    helper->mover = Mover(helperObject, room.speed, 1.8f);
    helper->animator = Controller(helperObject, "HighTechEmployee", room.speed);
    helper->workInterval = {2.5f, 5.0f};
    // The employee starts at the second of these spots, x = 4.9. Both facing markers lie at x =
    // 1.6, the middle of the screen, so the employee turns to it from either end.
    for (float x : {-1.3f, 4.9f}) {
        ScreenProperty spot;
        // The cast drops the fraction, giving "Spot -1" and "Spot 4". Two spots with the same
        // whole part would get the same name, though the references stored here would still tell
        // them apart.
        spot.destination = Child("Spot " + std::to_string(static_cast<int>(x)), root, {x, kFloor, 0.8f})->transform();
        spot.forward = Child("Spot Facing " + std::to_string(static_cast<int>(x)), root, {1.6f, kFloor, 1.8f})->transform();
        helper->screenProperties.push_back(spot);
    }
    stage->screenEmployee = helper;

    // The employee at the side, along the back wall.
    SceneObject* sideObject = Actor(root, "Side Employee", {-6.0f, kFloor, 1.8f}, Color(0.55f, 0.55f, 0.6f, 1.0f));
    auto* side = sideObject->AddComponent<WomanHighTechSideEmployee>();
    side->mover = Mover(sideObject, room.speed, 1.5f);
    // The first point equals the actor's starting position, so the walk begins without a jump.
    // Keep the two in step when moving the actor.
    side->path = Path("Side Walk", root, {{-6.0f, kFloor, 1.8f}, {-5.0f, kFloor, 2.0f}, {-4.2f, kFloor, 1.8f}});
    side->walkInterval = {3.0f, 6.0f};
    stage->sideEmployee = side;
    stageObject->SetActive(true);
    return room.root;
}


// --- Fashion CEO ---------------------------------------------------------------------------------

// A pool template that finds its room's speed through a listener of its own once spawned.
FashionCEOModel* RunwayModel(Transform* pool, const std::string& name, const Color& dress) {
    // The template is built at the origin of the pool because it has no place of its own in the
    // room; the runway positions are in the slot paths that FashionCeo gives to the stage.
    SceneObject* actor = Actor(pool, name, Vector3::zero(), dress);
    Box("Skirt", actor->transform(), {0.0f, 0.5f, 0.0f}, {1.1f, 0.9f, 0.6f}, Palette::Darker(dress, 0.15f));
    auto* speed = actor->AddComponent<RoomSpeedUpListener>();
    auto* model = actor->AddComponent<FashionCEOModel>();
    // Mover and animator share the listener on this same actor, so walking speed and animation
    // speed change together.
    model->mover = Mover(actor, speed, 2.4f);
    model->animator = Controller(actor, "FashionModel", speed);
    return model;
}

// Built like the runway models as a pool template with its own listener, which here also scales
// the talk bubbles.
FashionCEOEmployee* Assistant(Transform* pool) {
    SceneObject* actor = Actor(pool, "CEO Assistant", Vector3::zero(), Color(0.3f, 0.35f, 0.45f, 1.0f));
    Box("Tablet", actor->transform(), {0.45f, 1.2f, -0.4f}, {0.35f, 0.45f, 0.05f}, kDark);
    auto* speed = actor->AddComponent<RoomSpeedUpListener>();
    auto* assistant = actor->AddComponent<FashionCEOEmployee>();
    assistant->mover = Mover(actor, speed, 2.2f);
    assistant->animator = Controller(actor, "CEOAssistant", speed);
    assistant->talkTime = {2.0f, 3.5f};
    auto* talk = Child("Talk Bubbles", actor->transform())->AddComponent<EmojiAutoSpawner>();
    // The bubbles do not start when the object is enabled. The employee component gets the spawner
    // below and has to start it, so an assistant who is still walking in shows none by default.
    talk->playOnEnable = false;
    talk->spawnInterval = {0.8f, 1.4f};
    talk->emoji = Bubble(actor, "Talk", 3.2f, 1.0f);
    BindScale(speed, talk);
    assistant->autoSpawner = talk;
    return assistant;
}

// The avatar becomes the CEO and lives in the room, while models and assistant are made under
// `pool`. The stage gets the templates and, separately, the in and out paths, which belong to the
// room because their points are placed under its root.
SceneObject* FashionCeo(Transform* holder, Transform* pool) {
    Room room = Shell(holder, "Woman/Career/Env8", RoomType::Career, Color(0.97f, 0.9f, 0.93f, 1.0f), -4.6f);
    Transform* root = room.root->transform();
    Box("Runway", root, {1.6f, kFloor + 0.05f, 0.9f}, {9.0f, 0.1f, 1.6f}, Color(0.85f, 0.85f, 0.9f, 1.0f));
    Box("Desk", root, {-4.4f, kFloor + 0.75f, -1.2f}, {2.2f, 0.1f, 1.0f}, kWood);
    Box("Desk Leg", root, {-4.4f, kFloor + 0.35f, -1.2f}, {0.15f, 0.7f, 0.15f}, kMetal);

    SceneObject* stageObject = Child("Stage", root);
    stageObject->SetActive(false);
    auto* stage = stageObject->AddComponent<FashionCEOStageController>();
    BindScale(room.speed, stage);

    SceneObject* ceoObject = room.avatar;
    ceoObject->transform()->SetLocalPosition({-4.6f, kFloor, -0.3f});
    auto* ceo = ceoObject->AddComponent<FashionCEOWoman>();
    ceo->animator = Controller(ceoObject, "FashionCEO", room.speed);
    ceo->emoji = Bubble(ceoObject, "Default", 4.9f, 1.8f);
    ceo->note = Prop("Note", ceoObject->transform(), {0.45f, 1.9f, -0.45f}, {0.35f, 0.45f, 0.05f}, kWhite, true);
    // The desk top is at 0.8 above the floor (0.75 plus half of 0.1), and the sheet, 0.04 thick
    // and centred at 0.82, lies exactly on it. It starts hidden while the note in her hand starts
    // visible, so one of the two is seen at first.
    ceo->tableNote = Prop("Table Note", root, {-4.0f, kFloor + 0.82f, -1.3f}, {0.45f, 0.04f, 0.35f}, kWhite);
    ceo->normalGoodChance = 60.0f;
    ceo->boostedGoodChance = 90.0f;
    // CEO and stage refer to each other, so both links have to be set before the stage is
    // activated.
    ceo->StageController = stage;
    stage->woman = ceo;

    const Color dresses[] = {Color(0.85f, 0.2f, 0.35f, 1.0f), Color(0.25f, 0.45f, 0.8f, 1.0f), Color(0.95f, 0.75f, 0.2f, 1.0f),
                             Color(0.55f, 0.3f, 0.7f, 1.0f)};
    // Four templates serve three runway slots, so there is one dress more than can stand on the
    // runway at once if each is used singly. The bound matches the size of `dresses`.
    for (int i = 0; i < 4; ++i) stage->models.emplace_back(RunwayModel(pool, "Runway Model " + std::to_string(i), dresses[i]));
    // Three slots on the runway; each walks in from the right and leaves behind the others.
    for (int i = 0; i < 3; ++i) {
        // The slots stand at x = -1.6, 0.6 and 2.8. The out path begins at the exact point where
        // the in path ends, so a model does not jump between them. For slot 1 she walks from 7.5
        // through 1.2 to 0.6, steps back from z 0.4 to 1.5, and returns to 7.5 behind the models
        // still standing.
        const float x = -1.6f + 2.2f * static_cast<float>(i);
        InOutPaths slot;
        slot.inPath = Path("Runway In " + std::to_string(i), root, {{7.5f, kFloor, 0.6f}, {x + 0.6f, kFloor, 0.5f}, {x, kFloor, 0.4f}});
        slot.outPath = Path("Runway Out " + std::to_string(i), root, {{x, kFloor, 0.4f}, {x, kFloor, 1.5f}, {7.5f, kFloor, 1.6f}});
        stage->modelPaths.push_back(slot);
    }
    stage->employees.emplace_back(Assistant(pool));
    stage->employeePath.inPath = Path("Assistant In", root, {{-7.5f, kFloor, 1.5f}, {-3.2f, kFloor, 1.0f}, {-3.0f, kFloor, -0.3f}});
    // The same three points as the way in, in reverse order. A change to one path needs the same
    // change in the other, or the assistant jumps when leaving.
    stage->employeePath.outPath = Path("Assistant Out", root, {{-3.0f, kFloor, -0.3f}, {-3.2f, kFloor, 1.0f}, {-7.5f, kFloor, 1.5f}});
    stageObject->SetActive(true);
    return room.root;
}

// --- Cooking -------------------------------------------------------------------------------------

// Where she stands for a step, facing the counter behind it (+z).
Transform* Place(Transform* root, const std::string& name, float x) {
    return Child(name, root, {x, kFloor, -0.3f})->transform();
}

SceneObject* Cooking(Transform* holder) {
    Room room = Shell(holder, "Woman/Health/Env1", RoomType::Health, Color(0.95f, 0.93f, 0.85f, 1.0f), -4.2f);
    Transform* root = room.root->transform();
    // The counter's top is 1.8 above the floor, and the board and stove, each 0.1 thick and
    // centred at 1.85, rest on it. It spans x = -5.4 to 3.0, which leaves the dining table, from
    // 3.3 on, free-standing.
    Box("Counter", root, {-1.2f, kFloor + 0.9f, 1.2f}, {8.4f, 1.8f, 1.2f}, kWood);
    Box("Board", root, {-4.2f, kFloor + 1.85f, 1.0f}, {1.4f, 0.1f, 0.8f}, Color(0.8f, 0.66f, 0.45f, 1.0f));
    Box("Bowl", root, {-1.6f, kFloor + 2.1f, 1.0f}, {1.0f, 0.5f, 0.8f}, kWhite);
    Box("Stove", root, {1.2f, kFloor + 1.85f, 1.0f}, {1.6f, 0.1f, 0.9f}, kDark);
    Box("Dining Table", root, {4.4f, kFloor + 1.1f, 0.6f}, {2.2f, 0.12f, 1.2f}, kWood);
    Box("Table Leg", root, {4.4f, kFloor + 0.55f, 0.6f}, {0.15f, 1.1f, 0.15f}, kMetal);

    SceneObject* cookObject = room.avatar;
    cookObject->transform()->SetLocalPosition({-4.2f, kFloor, -0.3f});
    auto* cook = cookObject->AddComponent<WomanCooking>();
    cook->mover = Mover(cookObject, room.speed, 2.2f);
    cook->animator = Controller(cookObject, "Cook", room.speed);
    // The tools are children of the cook, so they travel with her between the steps. They all
    // start hidden, and the two spoons are mirrored at x = 0.7 and -0.7, one for each side.
    cook->knife = Prop("Knife", cookObject->transform(), {0.75f, 2.3f, -0.6f}, {0.5f, 0.08f, 0.08f}, kMetal);
    cook->pan = Prop("Pan", cookObject->transform(), {0.95f, 2.3f, -0.6f}, {0.9f, 0.12f, 0.5f}, kDark);
    cook->salt = Prop("Salt", cookObject->transform(), {0.75f, 2.6f, -0.6f}, {0.16f, 0.3f, 0.16f}, kWhite);
    cook->spoons = {Prop("Spoon", cookObject->transform(), {0.7f, 2.4f, -0.6f}, {0.06f, 0.5f, 0.06f}, kWood),
                    Prop("Spoon", cookObject->transform(), {-0.7f, 2.4f, -0.6f}, {0.06f, 0.5f, 0.06f}, kWood)};
    auto* bubbles = cookObject->AddComponent<WomanCookingEmoji>();
    bubbles->emoji = Bubble(cookObject, "Eat", 4.9f);
    bubbles->specialEmoji.name = "Default";
    auto* enters = cookObject->AddComponent<Tolvane::AnimationStateEnterListener>();
    // This listener reports entering a state, where the audience and yoga listeners report leaving
    // one. The handler is bound by its name as text and must follow any rename.
    enters->onEvent.Bind(Ref<Engine::Object>(bubbles), "OnAnimatorEnterState");

    // The stage sits on the cook, where her chop clip's event finds it.
    auto* stage = cookObject->AddComponent<WomanCookingStage>();
    BindScale(room.speed, stage, "TimeScale");
    stage->woman = cook;
    // The first three places share their x with the board, the bowl and the stove, so moving one
    // of those means moving its place as well. The last is 3.2, just left of the table's edge at
    // 3.3, so she stands beside the table rather than in front of it.
    stage->chopLocator = Place(root, "At Board", -4.2f);
    stage->mixLocator = Place(root, "At Bowl", -1.6f);
    stage->fryLocator = Place(root, "At Stove", 1.2f);
    stage->dishLocator = Place(root, "At Table", 3.2f);
    const Color veggies[] = {Color(0.95f, 0.5f, 0.1f, 1.0f), Color(0.85f, 0.15f, 0.15f, 1.0f), Color(0.3f, 0.7f, 0.25f, 1.0f)};
    for (int i = 0; i < 3; ++i) {
        // All three vegetables are visible from the start and lie at the same point on the board,
        // so they overlap until the stage hides or moves some. Their underside, 2.05 less 0.15,
        // meets the board's top at 1.9.
        stage->chopObjects.emplace_back(Prop("Vegetable " + std::to_string(i), root, {-4.2f, kFloor + 2.05f, 0.9f},
                                             {0.5f, 0.3f, 0.3f}, veggies[i], true));
    }
    stage->chopFX = Stream("Chop Crumbs", root, {-4.2f, kFloor + 2.1f, 0.7f});
    stage->mixFX = Stream("Mix Splash", root, {-1.6f, kFloor + 2.5f, 0.7f});

    SceneObject* dishObject = Child("Dish", root, {4.4f, kFloor + 1.2f, 0.5f});
    // The plate is a plain box and stays visible with the dish, while the foods and the glitter
    // are props that start hidden, so the dish can be filled piece by piece. The two bursts come
    // from Effect directly, without the looping settings of Stream.
    auto* dish = dishObject->AddComponent<WomanCookingDish>();
    Box("Plate", dishObject->transform(), Vector3::zero(), {1.2f, 0.06f, 0.8f}, kWhite);
    dish->veggy = Prop("Veggy", dishObject->transform(), {-0.3f, 0.12f, 0.0f}, {0.4f, 0.2f, 0.3f}, veggies[0]);
    dish->salad = Prop("Salad", dishObject->transform(), {0.05f, 0.15f, 0.0f}, {0.4f, 0.25f, 0.3f}, veggies[2]);
    dish->fish = Prop("Fish", dishObject->transform(), {0.35f, 0.12f, -0.05f}, {0.5f, 0.18f, 0.2f}, Color(0.95f, 0.6f, 0.5f, 1.0f));
    dish->glitter = Prop("Glitter", dishObject->transform(), {0.0f, 0.5f, -0.1f}, {0.9f, 0.08f, 0.08f}, Palette::Gold);
    dish->cash = Effect("Cash Burst", dishObject->transform(), {0.0f, 0.6f, -0.2f});
    dish->puff = Effect("Puff", dishObject->transform(), {0.0f, 0.4f, -0.2f});
    stage->dish = dish;
    return room.root;
}

// --- Make-up -------------------------------------------------------------------------------------

SceneObject* MakeUp(Transform* holder) {
    // The first Social stage keeps the hologram of the dresses on the avatar.
    Room room = Shell(holder, "Woman/Social/Env1", RoomType::Social, Color(0.96f, 0.86f, 0.9f, 1.0f), -0.6f);
    // Done on the avatar's PlayerAvatar component, so it has to come after Shell, which creates
    // the avatar.
    AvatarBuilder::AddHologram(room.avatar->GetComponent<PlayerAvatar>());
    Transform* root = room.root->transform();
    Box("Vanity", root, {-0.6f, kFloor + 0.8f, 1.2f}, {3.4f, 1.6f, 1.0f}, Color(0.92f, 0.92f, 0.96f, 1.0f));
    Box("Mirror", root, {-0.6f, kFloor + 3.4f, 1.6f}, {2.2f, 2.6f, 0.1f}, Color(0.75f, 0.88f, 0.95f, 1.0f));
    Box("Lamp", root, {2.6f, kFloor + 1.5f, 1.4f}, {0.2f, 3.0f, 0.2f}, kMetal);

    SceneObject* faceObject = room.avatar;
    Transform* body = faceObject->transform();
    body->SetLocalPosition({-0.6f, kFloor, -0.3f});
    auto* makeup = faceObject->AddComponent<WomanMakeup>();
    makeup->animator = Controller(faceObject, "MakeUp", room.speed);
    // The common origin of everything on the face, in the body's local space. Smaller z is nearer
    // the viewer: the mask is at -0.65, mouth and zits at -0.7, the cucumbers at -0.73, so the
    // mask lies behind the mouth and the cucumber slices lie over it.
    const Vector3 face{0.0f, 3.95f, -0.7f};
    // The three mouths share one spot, 0.3 below the face's origin, and are meant to replace each
    // other. The raw mouth and the zits are the face parts shown at the start.
    makeup->faceRaw = Prop("Face Raw", body, face + Vector3(0.0f, -0.3f, 0.0f), {0.3f, 0.06f, 0.05f}, Color(0.6f, 0.4f, 0.35f, 1.0f), true);
    makeup->faceNice = Prop("Face Nice", body, face + Vector3(0.0f, -0.3f, 0.0f), {0.35f, 0.1f, 0.05f}, Color(0.85f, 0.2f, 0.35f, 1.0f));
    makeup->faceHappy = Prop("Face Happy", body, face + Vector3(0.0f, -0.3f, 0.0f), {0.45f, 0.16f, 0.05f}, Color(0.9f, 0.3f, 0.4f, 1.0f));
    makeup->zits = Prop("Zits", body, face + Vector3(0.25f, 0.0f, 0.0f), {0.1f, 0.1f, 0.05f}, Color(0.85f, 0.35f, 0.3f, 1.0f), true);
    makeup->faceMask = Prop("Face Mask", body, face + Vector3(0.0f, 0.0f, 0.05f), {0.8f, 0.75f, 0.04f}, Color(0.6f, 0.85f, 0.55f, 1.0f));
    for (float x : {-0.2f, 0.2f}) {
        makeup->faceCucumbers.emplace_back(Prop("Eye Cucumber", body, face + Vector3(x, 0.12f, -0.03f), {0.22f, 0.22f, 0.04f},
                                                Color(0.45f, 0.75f, 0.35f, 1.0f)));
    }
    // The slice in her hand is separate from the two on her eyes, so it can be hidden as they
    // appear.
    makeup->cucumberPiece = Prop("Cucumber Piece", body, {0.85f, 2.5f, -0.6f}, {0.22f, 0.22f, 0.05f}, Color(0.45f, 0.75f, 0.35f, 1.0f));
    makeup->lipStick = Prop("Lipstick", body, {0.85f, 2.6f, -0.6f}, {0.1f, 0.35f, 0.1f}, Color(0.85f, 0.1f, 0.3f, 1.0f));
    makeup->brush = Prop("Brush", body, {-0.85f, 2.6f, -0.6f}, {0.08f, 0.55f, 0.08f}, kWood);
    makeup->sprayBottle = Prop("Spray Bottle", body, {0.9f, 2.6f, -0.6f}, {0.25f, 0.5f, 0.25f}, Color(0.5f, 0.7f, 0.95f, 1.0f));
    makeup->phone = Prop("Phone", body, {0.85f, 3.4f, -0.6f}, {0.3f, 0.5f, 0.05f}, kDark);
    // These effects hang on the room, not on her body, so they do not follow if she is moved.
    // Their z of about -1.0 is her -0.3 plus the face's -0.7.
    makeup->makeupFX = Stream("Make-up Dust", root, {-0.6f, kFloor + 3.2f, -1.0f});
    makeup->sprayFX = Stream("Spray Mist", root, {0.2f, kFloor + 3.3f, -1.0f});
    makeup->glitterFX = Stream("Glitter", root, {-0.6f, kFloor + 3.6f, -1.0f});
    makeup->selfieFX = Effect("Selfie Flash", root, {0.3f, kFloor + 3.0f, -1.1f});
    return room.root;
}

// --- Yoga ----------------------------------------------------------------------------------------

SceneObject* Yoga(Transform* holder) {
    Room room = Shell(holder, "Woman/Health/Env2", RoomType::Health, Color(0.86f, 0.94f, 0.9f, 1.0f), 0.0f);
    Transform* root = room.root->transform();
    Box("Mat", root, {0.0f, kFloor + 0.03f, -0.3f}, {3.2f, 0.06f, 1.2f}, Color(0.55f, 0.35f, 0.7f, 1.0f));
    Box("Plant", root, {-4.8f, kFloor + 1.0f, 1.6f}, {0.9f, 2.0f, 0.9f}, Palette::Health);
    Box("Window", root, {3.8f, kFloor + 4.2f, 2.0f}, {3.0f, 2.4f, 0.1f}, Color(0.75f, 0.88f, 0.98f, 1.0f));

    SceneObject* body = room.avatar;
    // The mat's top is 0.06 above the floor, so she is raised by that much to stand on it and not
    // in it.
    body->transform()->SetLocalPosition({0.0f, kFloor + 0.06f, -0.3f});
    auto* yoga = body->AddComponent<YogaWoman>();
    yoga->animator = Controller(body, "Yoga", room.speed);
    yoga->emoji = Bubble(body, "Default", 4.9f);
    yoga->poseChangeTime = {2.0f, 4.0f};
    // There is no separate stage object here: the yoga component on the avatar runs the poses
    // itself, so the room's speed is bound straight to it.
    BindScale(room.speed, yoga);
    auto* exits = body->AddComponent<Tolvane::AnimationStateExitListener>();
    exits->onEvent.Bind(Ref<Engine::Object>(yoga), "OnAnimatorStateExit");
    return room.root;
}

// --- Spa -----------------------------------------------------------------------------------------

struct MassagePlace {
    // One row per massage, brace-initialised in Spa, so the order of the fields matters.
    // `animatorBool` serves twice: as the text handed to the masseuse for her animator and as the
    // ending of the spot's name.
    SpaWomanMassageType type;
    const char* animatorBool;
    float x;
    const char* tool;
    Color toolColour;
};

// Builds one masseuse and turns each row of `places` into a spot and a hidden tool. The spots are
// children of the stage and stay put while she walks, but the tools are her children and go with
// her. All her spots share her `z`, so she moves along one side of the table only.
SpaMasseuse* Masseuse(Room& room, Transform* stage, const std::string& name, float x, float z,
                      const std::vector<MassagePlace>& places) {
    SceneObject* actor = Actor(stage, name, {x, kFloor, z}, kWhite);
    Box("Apron", actor->transform(), {0.0f, 0.9f, -0.26f}, {0.7f, 0.9f, 0.05f}, Color(0.5f, 0.75f, 0.7f, 1.0f));
    auto* masseuse = actor->AddComponent<SpaMasseuse>();
    masseuse->mover = Mover(actor, room.speed, 1.8f);
    masseuse->animator = Controller(actor, "Masseuse", room.speed);
    for (const MassagePlace& place : places) {
        MassageData entry;
        entry.type = place.type;
        entry.animatorStr = place.animatorBool;
        SceneObject* spot = Child(name + " At " + place.animatorBool, stage, {place.x, kFloor, z});
        // She faces the table, which stands in front of her (-z) or behind her (+z).
        spot->transform()->SetLocalRotation(Engine::Quaternion::Euler(0.0f, z > 0.0f ? 180.0f : 0.0f, 0.0f));
        entry.loc = spot->transform();
        entry.handheld = Prop(place.tool, actor->transform(), {0.5f, 1.3f, -0.45f}, {0.3f, 0.3f, 0.12f}, place.toolColour);
        masseuse->massages.push_back(entry);
    }
    return masseuse;
}

SceneObject* Spa(Transform* holder) {
    Room room = Shell(holder, "Woman/Health/Env3", RoomType::Health, Color(0.93f, 0.9f, 0.85f, 1.0f), 0.0f);
    Transform* root = room.root->transform();
    Box("Table", root, {0.0f, kFloor + 1.0f, 0.2f}, {4.6f, 0.2f, 1.2f}, kWhite);
    Box("Table Base", root, {0.0f, kFloor + 0.45f, 0.2f}, {2.4f, 0.9f, 0.8f}, kWood);
    Box("Candles", root, {-5.0f, kFloor + 0.4f, 1.4f}, {0.8f, 0.8f, 0.4f}, Palette::Gold);

    SceneObject* stageObject = Child("Stage", root);
    // The masseuses are created below this object, so they too stay inactive until the client and
    // both of them are complete.
    stageObject->SetActive(false);
    auto* stage = stageObject->AddComponent<SpaWomanStage>();
    BindScale(room.speed, stage, "TimeScale");

    // The client lies on the table, head to the left.
    SceneObject* clientObject = room.avatar;
    // The quarter turn sends her upward axis to the left, so the position is that of her feet at
    // the right end. With the face 3.95 up the body, as in the make-up room, the head comes to
    // about x = -2.05, inside the table's left edge at -2.3.
    clientObject->transform()->SetLocalPosition({1.9f, kFloor + 1.5f, 0.1f});
    clientObject->transform()->SetLocalRotation(Engine::Quaternion::Euler(0.0f, 0.0f, 90.0f));
    auto* client = clientObject->AddComponent<SpaWoman>();
    client->animator = Controller(clientObject, "SpaClient", room.speed);
    stage->woman = client;

    const Color oil{0.95f, 0.8f, 0.3f, 1.0f};
    const Color stones{0.25f, 0.25f, 0.28f, 1.0f};
    const Color towel{0.95f, 0.95f, 0.95f, 1.0f};
    Transform* cast = stageObject->transform();
    // The returned pointer is not used: the masseuses are tied to the stage by being children of
    // its object. Shoulders at -1.6 and legs at 1.6 match the client's head on the left and feet
    // on the right.
    Masseuse(room, cast, "Masseuse Front", -1.6f, -1.2f,
             {{SpaWomanMassageType::Normal, "shoulders", -1.6f, "Stones", stones},
              {SpaWomanMassageType::Legs, "legs", 1.6f, "Towel", towel},
              {SpaWomanMassageType::Oil, "oil", 0.0f, "Oil", oil}});
    // The masseuse behind the table gives no leg massage: she keeps her pose meanwhile.
    Masseuse(room, cast, "Masseuse Back", 0.6f, 1.4f,
             {{SpaWomanMassageType::Normal, "shoulders", -0.6f, "Stones", stones},
              {SpaWomanMassageType::Oil, "oil", 0.9f, "Oil", oil}});
    stageObject->SetActive(true);
    return room.root;
}

}  // namespace

// Call once with the holder that is to own the rooms. Each key must equal the name its builder
// gives to Shell, so rename both together. The pool is created first because the fashion room
// fills it, and it sits beside the rooms under the same holder.
void BuildCharacterStages(Transform* holder) {
    // The controllers name the state tellers by class: the call keeps their registration linked.
    Tolvane::LinkAnimationStateTellers();
    SceneObject* pool = Child("Character Stage Pool Templates", holder);
    RoomTemplates::Register("Woman/Career/Env7", HighTech(holder));
    RoomTemplates::Register("Woman/Career/Env8", FashionCeo(holder, pool->transform()));
    RoomTemplates::Register("Woman/Health/Env1", Cooking(holder));
    RoomTemplates::Register("Woman/Health/Env2", Yoga(holder));
    RoomTemplates::Register("Woman/Health/Env3", Spa(holder));
    RoomTemplates::Register("Woman/Social/Env1", MakeUp(holder));
}

}  // namespace WomanCharacterStageBuilders
