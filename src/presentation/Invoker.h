#pragma once
// Fires a bound event on request (an animation event or a button calls InvokeEvent).
// No shipped scene places it; it is meant for an animation or a button that fires an event
// another behaviour listens to.

#include "host/Behaviour.h"
#include "host/Event.h"

class Invoker : public host::BehaviourOf<Invoker> {
public:
    host::Event<> EventToInvoke;

    /// Calls every handler bound to `EventToInvoke`, in the order bound.
    void InvokeEvent() { EventToInvoke.Invoke(); }
};
