#pragma once
// IEscapeResponder: something the back key is offered to. HandleEscape answers true when it used
// the key press, which then goes to nobody else.
class IEscapeResponder {
public:
    virtual ~IEscapeResponder() = default;
    virtual bool HandleEscape() = 0;
};
