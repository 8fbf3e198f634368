#pragma once
// Fires a bound event on request (an animation event or a button calls InvokeEvent).

#include "host/Behaviour.h"
#include "host/Event.h"

class Invoker : public host::BehaviourOf<Invoker> {
public:
    host::Event<> EventToInvoke;

    /// Calls every handler bound to `EventToInvoke`, in the order bound.
    void InvokeEvent() { EventToInvoke.Invoke(); }
};
