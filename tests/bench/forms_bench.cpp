// What it costs to take a driver's formset into setup while setup runs, by the number of its questions.

#include "forms/controls/conditions.h"
#include "forms/formsets/package_changes.h"
#include "forms/formsets/setup_tables.h"
#include "platform/uefi/ifr.h"
#include "tests/host/hii.h"
#include "tests/support/figures.h"
#include "tests/support/setup_engine.h"

#include <gtest/gtest.h>

#include <limits>

namespace host {
namespace {

constexpr EFI_GUID BENCH_FORMSET_GUID = "6D2B9E41-3A07-4C85-9F1E-B8C4A5D30E72"_guid;
constexpr size_t QUESTIONS_PER_FORM = 20;
constexpr uint16_t FIRST_FORM_ID = 1;
constexpr EFI_STRING_ID TITLE = 1;
constexpr EFI_STRING_ID PROMPT = 2;
constexpr uint16_t VARSTORE_ID = 1;
constexpr uint16_t SUPPRESSING_VALUE = 3;

// An opcode that is nothing but its header, such as END or SUPPRESS_IF.
struct EFI_IFR_OP_HEADER_ONLY {
    EFI_IFR_OP_HEADER Header;
};

// Writes opcodes as a forms compiler would.
class IfrWriter {
public:
    template <typename Record>
    void Emit(EFI_IFR_OPCODE code, Record record, bool scope = false, ByteSpan tail = {}) {
        record.Header.OpCode = code;
        record.Header.Length = static_cast<uint8_t>(sizeof(record) + tail.size());
        record.Header.Scope = scope;
        const ByteSpan bytes = AsBytes(record);
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        m_bytes.insert(m_bytes.end(), tail.begin(), tail.end());
    }
    void End() { Emit(EFI_IFR_END_OP, EFI_IFR_OP_HEADER_ONLY{}); }
    ByteSpan Bytes() const { return m_bytes; }

private:
    host::Bytes m_bytes;
};

// Each question is hidden while the one before it holds 3, has a range and a default; the first form leads to all
// the others.
Bytes MakeFormset(size_t questions) {
    const size_t forms = (questions + QUESTIONS_PER_FORM - 1) / QUESTIONS_PER_FORM;
    IfrWriter ifr;
    ifr.Emit(EFI_IFR_FORM_SET_OP,
             EFI_IFR_FORM_SET{.Guid = BENCH_FORMSET_GUID,
                              .FormSetTitle = TITLE,
                              .Help = PROMPT,
                              .Flags = 1,
                              .ClassGuid = EFI_HII_PLATFORM_SETUP_FORMSET_GUID},
             true);
    ifr.Emit(EFI_IFR_VARSTORE_OP,
             EFI_IFR_VARSTORE{
                 .Guid = BENCH_FORMSET_GUID, .VarStoreId = VARSTORE_ID, .Size = static_cast<uint16_t>(2 * questions)},
             false, AsBytes("BenchValues"));
    uint16_t question = 1;
    for (size_t form = 0; form < forms; ++form) {
        ifr.Emit(EFI_IFR_FORM_OP,
                 EFI_IFR_FORM{.FormId = static_cast<uint16_t>(FIRST_FORM_ID + form), .FormTitle = TITLE}, true);
        for (size_t target = 1; form == 0 && target < forms; ++target) {
            EFI_IFR_REF ref{};
            ref.Prompt = PROMPT;
            ref.FormId = static_cast<uint16_t>(FIRST_FORM_ID + target);
            ifr.Emit(EFI_IFR_REF_OP, ref);
        }
        for (size_t i = 0; i < QUESTIONS_PER_FORM && question <= questions; ++i, ++question) {
            ifr.Emit(EFI_IFR_SUPPRESS_IF_OP, EFI_IFR_OP_HEADER_ONLY{}, true);
            ifr.Emit(EFI_IFR_EQ_ID_VAL_OP,
                     EFI_IFR_EQ_ID_VAL{.QuestionId = static_cast<uint16_t>(question - 1), .Value = SUPPRESSING_VALUE});
            EFI_IFR_NUMERIC numeric{};
            numeric.Prompt = numeric.Help = PROMPT;
            numeric.QuestionId = question;
            numeric.VarStoreId = VARSTORE_ID;
            numeric.VarStoreInfo = static_cast<uint16_t>(2 * (question - 1));
            numeric.Flags = EFI_IFR_TYPE_NUM_SIZE_16;
            const uint16_t range[] = {0, 1000, 1};
            ifr.Emit(EFI_IFR_NUMERIC_OP, numeric, true, BytesOfElements(std::span(range)));
            const uint16_t standard = question % 7;
            ifr.Emit(EFI_IFR_DEFAULT_OP, EFI_IFR_DEFAULT{.Type = EFI_IFR_TYPE_NUM_SIZE_16}, false, AsBytes(standard));
            ifr.End();
            ifr.End();
        }
        ifr.End();
    }
    ifr.End();
    return MakePackageList(BENCH_FORMSET_GUID, ifr.Bytes(), {{TITLE, u"Bench"}, {PROMPT, u"Question"}});
}

class FormsBench : public testing::Test {
protected:
    FormsBench() {
        StartBoardAndDriver();
        EnterEngineSetup();
    }

    // Publishing, folding into the tables and evaluating every condition; the removal is not counted. The quickest run
    // is taken, which other work on the machine disturbs least.
    static double MicrosecondsToLoad(size_t questions, int runs) {
        const Bytes formset = MakeFormset(questions);
        auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
        double quickest = std::numeric_limits<double>::max();
        for (int run = 0; run < runs; ++run) {
            EFI_HII_HANDLE handle = nullptr;
            quickest = std::min(quickest, MicrosecondsPerRun(1, [&](int) {
                                    handle = PublishPackageList(formset);
                                    ApplyPackageChanges();
                                    ForEachControlInUse(EvaluateControlCondition);
                                }));
            size_t loaded = 0;
            ForEachControlInUse([&](const SETUP_CONTROL_RECORD& control) { loaded += control.HiiHandle == handle; });
            EXPECT_GE(loaded, questions) << "the formset was not taken in whole";
            database->RemovePackageList(database, handle);
            ApplyPackageChanges();
        }
        return quickest;
    }
};

TEST_F(FormsBench, LoadingGrowsInStepWithTheQuestions) {
    constexpr size_t FEW = 200;
    constexpr size_t MANY = 2000;
    MicrosecondsToLoad(FEW, 1);
    const double few = MicrosecondsToLoad(FEW, 50);
    const double many = MicrosecondsToLoad(MANY, 10);
    ReportFigure("Loading 200 questions", few / 1000, 5, "ms");
    ReportFigure("Loading 2,000 questions, against 200", many / few, 12, "times");
}

} // namespace
} // namespace host
