#pragma once
// IBuildPreparation: a scene component that prepares itself before a build is made; the build
// pipeline calls PrepareForBuild on every such component of the scenes it saves. Header-only, so
// that it stays in a build without the developer tools.
class IBuildPreparation {
public:
    virtual ~IBuildPreparation() = default;
    virtual void PrepareForBuild() = 0;
};
