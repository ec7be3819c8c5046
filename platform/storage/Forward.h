#pragma once
// Forward declarations of the storage module's types (platform/storage), for headers that only name them
// (pointers, references, Ref<T>, return types) and need not compile their definitions.

namespace Engine {

enum class AtomicWriteFault;
enum class AtomicWriteStep;
class AtomicFile;
class DamagedFile;
class DocumentFolder;
struct FileRead;
class FolderLock;
class KeptFiles;
class PlayerPrefs;

}  // namespace Engine
