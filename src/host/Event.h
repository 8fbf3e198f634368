#pragma once
// An event that designers bind handlers to (a button's click, a slider's change): handlers are
// called in the order they were bound. Binding happens at set-up; invoking allocates nothing.

#include <functional>
#include <vector>

namespace host {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    void AddListener(Handler h) { handlers_.push_back(std::move(h)); }
    void RemoveAllListeners() { handlers_.clear(); }
    size_t listenerCount() const { return handlers_.size(); }

    void Invoke(Args... args) const {
        // Index loop: a handler may bind further handlers, which run from the next invocation.
        const size_t n = handlers_.size();
        for (size_t i = 0; i < n && i < handlers_.size(); ++i) handlers_[i](args...);
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace host
