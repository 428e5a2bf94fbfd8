#include "gui/base/ref.h"

void RefCounted::Release() {
    if (--m_references == 0) {
        Retire();
        delete this;
    }
}

void RefCounted::Retire() {
    m_retired = true;
    while (m_firstWatcher) {
        m_firstWatcher->Watch(nullptr);
    }
}

void WeakLink::Watch(RefCounted* object) {
    if (m_object) {
        (m_previous ? m_previous->m_next : m_object->m_firstWatcher) = m_next;
        if (m_next) {
            m_next->m_previous = m_previous;
        }
    }

    m_object = object && !object->IsRetired() ? object : nullptr;
    m_previous = nullptr;
    m_next = m_object ? std::exchange(m_object->m_firstWatcher, this) : nullptr;
    if (m_next) {
        m_next->m_previous = this;
    }
}
