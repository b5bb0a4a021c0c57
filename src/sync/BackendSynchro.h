#pragma once

#include <string>

namespace zeltra
{

class Storage;

// A source of reminders mirrored into the store. Both operations throw
// SourceIndisponible when the source cannot be reached or answers with an
// error; the caller pushes first, then pulls.
class BackendSynchro
{
public:
    virtual ~BackendSynchro() = default;

    // The backend's name in log lines.
    virtual std::string nom() const { return "base"; }

    // Brings the source's reminders into the store; returns how many the
    // source listed.
    virtual int pull(Storage& storage) = 0;

    // Sends the pending decisions; returns how many a request settled.
    virtual int push(Storage& storage) = 0;

protected:
    BackendSynchro() = default;
    BackendSynchro(const BackendSynchro&) = default;
    BackendSynchro& operator=(const BackendSynchro&) = default;
};

} // namespace zeltra
