#pragma once

#include "gui/base/ref.h"

#include <functional>
#include <vector>

class CView;

// Whether changes that a listener makes while it runs post that same listener again.
enum class OwnChanges { Repost, Ignore };

// A view's listener: posted any number of times during a loop turn, it runs once at the end of it.
class CDeferredCall final : public RefCounted {
public:
    CDeferredCall(CView& view, std::function<void()> call, OwnChanges ownChanges);

    void Post();
    // The call never runs again, even if it is pending.
    void Cancel() { Retire(); }

private:
    friend class CDeferredCallList;

    void Invoke();

    WeakRef<CView> m_view;
    std::function<void()> m_call;
    uint64_t m_serial;
    OwnChanges m_ownChanges;
    bool m_pending = false;
    bool m_running = false;
};

class CDeferredCallList {
public:
    static CDeferredCallList& GetInstance();

    // Runs the posted calls from the newest to the oldest, and again as long as they post more.
    void RunPending();

private:
    friend class CDeferredCall;

    std::vector<Ref<CDeferredCall>>::iterator FindPlace(uint64_t serial);
    void Add(CDeferredCall& call);
    Ref<CDeferredCall> TakeNewestBefore(uint64_t serial);

    std::vector<Ref<CDeferredCall>> m_pending; // oldest first
    uint64_t m_nextSerial = 0;
};
