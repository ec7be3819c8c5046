#pragma once
// Forward declarations of the net module's types (platform/net), for headers that only name them
// (pointers, references, Ref<T>, return types) and need not compile their definitions.

namespace Engine::Net {

struct HttpOptions;
class HttpRequest;

}  // namespace Engine::Net
