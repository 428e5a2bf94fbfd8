#pragma once

#include <array>

#include "forms/text/controls/question_control.h"
#include "platform/uefi/services.h"

// Three numeric fields, of which Tab and Enter choose one to be stepped or typed into.
class DateTimeControl : public QuestionControl {
public:
    EFI_STATUS Draw() override;
    EFI_STATUS HandleAction(ActionObject& action) override;
    EFI_STATUS SetFocus(bool focused) override;

protected:
    struct Field {
        uint16_t minimum;
        uint16_t maximum;
        uint8_t digits;
    };
    static constexpr size_t FIELD_COUNT = 3;
    using Fields = std::array<Field, FIELD_COUNT>;
    using Values = std::array<uint16_t, FIELD_COUNT>;

    DateTimeControl(const Fields& fields, char16_t separator) : m_fields(fields), m_separator(separator) {}

    virtual Values ValuesOf(const EFI_TIME& time) const = 0;
    virtual void PutValues(const Values& values, EFI_TIME& time) const = 0;

    // Draws what stands between the opening bracket and the first field, and answers its width.
    virtual size_t DrawLeadIn(size_t, uint8_t) const { return 0; }

    // Called when the clock refuses a value that "+" or "-" led to.
    virtual void StoreNearestValid(EFI_TIME&, bool) const {}

    virtual bool CommitsTypedDigits() const { return true; }

    EFI_TIME m_time{};

private:
    ActionCode CodeOf(const ActionObject& action) const;
    void TypeDigit(char16_t digit);
    void CommitTyping();
    void Step(bool up);
    EFI_STATUS StoreField(uint16_t value);
    void NotifyDriverOfStoredValue() const;

    Fields m_fields;
    char16_t m_separator;
    size_t m_field = 0;
    uint16_t m_typed = 0; // the field's value while m_editing
};

// Shown as [Friday 12/18/2026].
class DateControl : public DateTimeControl {
public:
    DateControl();
    EFI_STATUS Draw() override;

private:
    Values ValuesOf(const EFI_TIME& time) const override { return {time.Month, time.Day, time.Year}; }
    void PutValues(const Values& values, EFI_TIME& time) const override;
    size_t DrawLeadIn(size_t column, uint8_t attribute) const override;
    void StoreNearestValid(EFI_TIME& time, bool up) const override;
    bool CommitsTypedDigits() const override { return !gControlsAdaptedToGraphics; }
};

// Shown as [17:05:00].
class TimeControl : public DateTimeControl {
public:
    TimeControl();

private:
    Values ValuesOf(const EFI_TIME& time) const override { return {time.Hour, time.Minute, time.Second}; }
    void PutValues(const Values& values, EFI_TIME& time) const override;
};
