#include "gui/app/deferred_call.h"

#include "gui/view/view.h"

namespace {

// Calls that keep posting each other continue in the next turn, so that keys and pointer are still served.
constexpr int MAX_PASSES_PER_TURN = 64;

} // namespace

CDeferredCall::CDeferredCall(CView& view, std::function<void()> call, OwnChanges ownChanges)
    : m_view(&view), m_call(std::move(call)), m_serial(CDeferredCallList::GetInstance().m_nextSerial++),
      m_ownChanges(ownChanges) {}

void CDeferredCall::Post() {
    if (!m_pending && !(m_running && m_ownChanges == OwnChanges::Ignore)) {
        m_pending = true;
        CDeferredCallList::GetInstance().Add(*this);
    }
}

void CDeferredCall::Invoke() {
    m_pending = false;
    if (m_view && !IsRetired()) {
        const CViewHold hold(m_view);
        const bool wasRunning = std::exchange(m_running, true);
        m_call();
        m_running = wasRunning;
    }
}

CDeferredCallList& CDeferredCallList::GetInstance() {
    static CDeferredCallList& instance = *new CDeferredCallList;
    return instance;
}

void CDeferredCallList::RunPending() {
    for (int pass = 0; pass < MAX_PASSES_PER_TURN && !m_pending.empty(); ++pass) {
        uint64_t serial = m_nextSerial;
        while (const Ref<CDeferredCall> call = TakeNewestBefore(serial)) {
            serial = call->m_serial;
            call->Invoke();
        }
    }
}

std::vector<Ref<CDeferredCall>>::iterator CDeferredCallList::FindPlace(uint64_t serial) {
    return std::partition_point(m_pending.begin(), m_pending.end(),
                                [serial](const Ref<CDeferredCall>& call) { return call->m_serial < serial; });
}

void CDeferredCallList::Add(CDeferredCall& call) {
    m_pending.insert(FindPlace(call.m_serial), &call);
}

Ref<CDeferredCall> CDeferredCallList::TakeNewestBefore(uint64_t serial) {
    auto place = FindPlace(serial);
    if (place == m_pending.begin()) {
        return nullptr;
    }
    Ref<CDeferredCall> call = std::move(*--place);
    m_pending.erase(place);
    return call;
}
