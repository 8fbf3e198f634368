/*
 * Loads the input script a run may name and feeds its due events to the world's input before each
 * frame. AfterStep lets the loop go on, and End hands back the code it was given.
 */
#include "app/ReplaySession.h"

#include <cstdio>

#include "host/World.h"

std::unique_ptr<ReplaySession> ReplaySession::Open(const CommandLine& cl, int& exitCode) {
    std::unique_ptr<ReplaySession> session(new ReplaySession(cl));
    if (!cl.inputScript.empty()) {
        std::string error;
        session->script_ = InputScript::Load(cl.inputScript, error);
        if (!session->script_) {
            std::fprintf(stderr, "starlane: %s\n", error.c_str());
            // Written only on failure: a good load leaves the caller's value as it was.
            exitCode = 2;
            return nullptr;
        }
    }
    return session;
}

ReplaySession::~ReplaySession() = default;

void ReplaySession::Begin(host::World& world) { (void)world; }

void ReplaySession::BeforeStep(host::World& world) {
    if (script_) script_->FeedDue(world.input());
}

bool ReplaySession::AfterStep(host::World& world) {
    (void)world;
    return true;
}

int ReplaySession::End(host::World& world, int code) {
    (void)world;
    return code;
}
