#pragma once
// IResolutionChangedHandler: something that re-fits itself when the screen's resolution changes.
// Nothing raises it yet: the components that implement it apply themselves at start-up.
class IResolutionChangedHandler {
public:
    virtual ~IResolutionChangedHandler() = default;
    virtual void ApplyNewResolution() = 0;
};
