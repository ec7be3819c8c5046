#pragma once
// GameContent: the asset classes that the content files name by type.
//
// The game is a static library, and a class that content names only by its type text is never
// called directly, so the linker would leave out its source file and with it the reflection
// registration that lets the resources loader make it ("the type ... is not a registered
// class"). LinkAssetTypes() refers to each such class once, which keeps them all in every
// program that starts the game (the app, the content check, the game-scene tests).
namespace GameContent {

void LinkAssetTypes();

}  // namespace GameContent
