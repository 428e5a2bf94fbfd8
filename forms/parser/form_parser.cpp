#include "forms/parser/form_parser.h"

#include "forms/formsets/refresh_events.h"
#include "forms/formsets/setup_tables.h"
#include "forms/parser/question_info.h"
#include "resources/strings/forms.h"

namespace {

constexpr size_t MAX_SUPPORTED_CONTROLS = 0xFFFE;

// Nothing for an opcode that makes no record.
std::optional<CONTROL_TYPE> GetControlType(Opcode opcode) {
    struct Mapping {
        EFI_IFR_OPCODE code;
        CONTROL_TYPE type;
    };
    static constexpr Mapping mappings[] = {
        {EFI_IFR_ONE_OF_OP, CONTROL_TYPE_ONE_OF},
        {EFI_IFR_NUMERIC_OP, CONTROL_TYPE_NUMERIC},
        {EFI_IFR_SUBTITLE_OP, CONTROL_TYPE_SUBTITLE},
        {EFI_IFR_TEXT_OP, CONTROL_TYPE_TEXT},
        {EFI_IFR_REF_OP, CONTROL_TYPE_REF},
        {EFI_IFR_PASSWORD_OP, CONTROL_TYPE_PASSWORD},
        {EFI_IFR_ACTION_OP, CONTROL_TYPE_ACTION},
        {EFI_IFR_RESET_BUTTON_OP, CONTROL_TYPE_RESET_BUTTON},
        {EFI_IFR_STRING_OP, CONTROL_TYPE_STRING},
        {EFI_IFR_DATE_OP, CONTROL_TYPE_DATE},
        {EFI_IFR_TIME_OP, CONTROL_TYPE_TIME},
        {EFI_IFR_ORDERED_LIST_OP, CONTROL_TYPE_ORDERED_LIST},
        {EFI_IFR_NO_SUBMIT_IF_OP, CONTROL_TYPE_NO_SUBMIT_IF},
        {EFI_IFR_INCONSISTENT_IF_OP, CONTROL_TYPE_INCONSISTENT_IF},
        {EFI_IFR_RULE_OP, CONTROL_TYPE_RULE},
        {EFI_IFR_LOCKED_OP, CONTROL_TYPE_NONE},
        {EFI_IFR_MODAL_TAG_OP, CONTROL_TYPE_NONE},
    };
    if (opcode->OpCode == EFI_IFR_CHECKBOX_OP) {
        return GetCheckboxControlType(opcode);
    }
    for (const Mapping& mapping : mappings) {
        if (mapping.code == opcode->OpCode) {
            return mapping.type;
        }
    }
    return std::nullopt;
}

uint16_t GetRecordId(Opcode opcode) {
    if (opcode->OpCode == EFI_IFR_RULE_OP) {
        return ReadOpcode<EFI_IFR_RULE>(opcode).RuleId;
    }
    if (opcode->OpCode == EFI_IFR_RESET_BUTTON_OP) {
        return ReadOpcode<EFI_IFR_RESET_BUTTON>(opcode).DefaultId;
    }
    return IsQuestion(opcode) ? ReadOpcode<EFI_IFR_QUESTION_HEADER>(opcode).QuestionId : 0;
}

EFI_STRING_ID GetStatementPrompt(Opcode opcode) {
    const bool isLabel = IsAnyOpcode(opcode, EFI_IFR_SUBTITLE_OP, EFI_IFR_TEXT_OP);
    return isLabel ? ReadOpcode<EFI_IFR_STATEMENT_HEADER>(opcode).Prompt : GetPromptToken(opcode);
}

bool HoldsStatements(Opcode opcode) {
    return opcode->OpCode == EFI_IFR_SUBTITLE_OP && !IsOpcode(NextOpcode(opcode), EFI_IFR_END_OP);
}

class FormParser {
public:
    FormParser(Opcode formsetCondition, SETUP_PAGE_RECORD& page, const FormHierarchy& hierarchy, VarStoreMap& varStores)
        : m_page(page), m_hierarchy(hierarchy), m_varStores(varStores), m_condition(formsetCondition) {}

    EFI_STATUS Parse(Opcode form) {
        Opcode statement = nullptr; // the one whose scope is being passed over
        Opcode statementEnd = nullptr;
        for (Opcode opcode : ScopeOf(form)) {
            if (statement != nullptr) {
                ++m_skippedOpcodes;
                statement = opcode == statementEnd ? nullptr : statement;
                continue;
            }
            const auto type = GetControlType(opcode);
            const EFI_STATUS status = type ? AddStatement(opcode, *type) : FollowStructure(opcode);
            if (EFI_ERROR(status)) {
                return status;
            }
            if (type && OpensScope(opcode) && !HoldsStatements(opcode)) {
                statement = opcode;
                statementEnd = FindScopeEnd(opcode);
            }
        }
        return EFI_SUCCESS;
    }

private:
    EFI_STATUS FollowStructure(Opcode opcode) {
        if (opcode == m_conditionEnd) {
            m_condition = nullptr;
        } else if (m_condition == nullptr && IsCondition(opcode) && OpensScope(opcode)) {
            m_condition = opcode;
            m_conditionEnd = FindScopeEnd(opcode);
        }
        return m_varStores.ParseVarStoreOpcode(opcode) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
    }

    SETUP_CONTROL_RECORD MakeHead(CONTROL_TYPE type) const {
        SETUP_CONTROL_RECORD head{};
        head.HiiHandle = m_page.HiiHandle;
        head.Type = type;
        head.TargetPageId = NO_PAGE;
        head.Flags = CONTROL_FLAG_VISIBLE | (m_locked ? CONTROL_FLAG_READ_ONLY : 0);
        return head;
    }

    SETUP_CONTROL_RECORD MakeStatementHead(Opcode opcode, CONTROL_TYPE type, const QUESTION_INFO& info) const {
        SETUP_CONTROL_RECORD head = MakeHead(type);
        head.SkippedOpcodes = m_skippedOpcodes;
        head.Opcode = opcode;
        head.Condition = m_condition;
        head.QuestionId = GetRecordId(opcode);
        head.Prompt = GetStatementPrompt(opcode);
        head.Help = GetHelpToken(opcode);
        head.DevicePath = info.DevicePath;
        head.Flags |= info.Flags;
        head.Width = head.DeclaredWidth = info.DefaultWidth;
        head.ExtraDefaultCount = info.DefaultCount;
        if (info.HasValueExpressions && (m_page.Flags & PAGE_FLAG_STANDARD_MAP)) {
            head.Flags |= CONTROL_FLAG_VALUE_EXPRESSIONS;
        }
        if (type == CONTROL_TYPE_REF) {
            const auto ref = ReadOpcode<EFI_IFR_REF>(opcode);
            head.TargetPageId = m_hierarchy.GetFormPageId(ref.FormId);
            head.TargetQuestionId = ref.TargetQuestionId;
        }
        return head;
    }

    EFI_STATUS AddStatement(Opcode opcode, CONTROL_TYPE type) {
        if (IsCheck(opcode)) {
            return AddCheck(opcode);
        }
        m_locked = m_locked || opcode->OpCode == EFI_IFR_LOCKED_OP;
        if (opcode->OpCode == EFI_IFR_MODAL_TAG_OP) {
            m_page.Flags |= PAGE_FLAG_MODAL;
        }

        const QUESTION_INFO info = CollectQuestionInfo(opcode, m_condition);
        SETUP_CONTROL_RECORD head = MakeStatementHead(opcode, type, info);
        if (IsQuestion(opcode) && !m_varStores.FindQuestionVariable(head, info.StorageSize)) {
            return EFI_OUT_OF_RESOURCES;
        }
        SETUP_CONTROL_RECORD* control = AddControlRecord(m_page, head);
        if (control == nullptr) {
            return EFI_OUT_OF_RESOURCES;
        }
        StoreQuestionDefaults(*control, info);

        EFI_STATUS status = (control->Flags & CONTROL_FLAG_REFRESH_ID) ? CreateRefreshIdEvent(*control) : EFI_SUCCESS;
        // The checks are listed once for each kind that is among them.
        for (const bool hasKind : {info.HasInconsistentIf, info.HasNoSubmitIf}) {
            if (hasKind && !EFI_ERROR(status)) {
                status = AddChecksOf(opcode);
            }
        }
        return status;
    }

    EFI_STATUS AddChecksOf(Opcode question) {
        for (Opcode inner : ScopeOf(question)) {
            if (IsCheck(inner) && EFI_ERROR(AddCheck(inner))) {
                return EFI_OUT_OF_RESOURCES;
            }
        }
        return EFI_SUCCESS;
    }

    EFI_STATUS AddCheck(Opcode check) {
        SETUP_CONTROL_RECORD head = MakeHead(*GetControlType(check));
        head.Condition = check;
        return AddControlRecord(m_page, head) != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
    }

    SETUP_PAGE_RECORD& m_page;
    const FormHierarchy& m_hierarchy;
    VarStoreMap& m_varStores;
    Opcode m_condition; // the outermost one that is open
    Opcode m_conditionEnd = nullptr;
    bool m_locked = false;
    uint16_t m_skippedOpcodes = 0;
};

} // namespace

EFI_STATUS ParseFormOpcodes(Opcode form, Opcode formsetCondition, SETUP_PAGE_RECORD& page,
                            const FormHierarchy& hierarchy, VarStoreMap& varStores) {
    const EFI_STATUS status = FormParser(formsetCondition, page, hierarchy, varStores).Parse(form);
    if (page.Controls.size() >= MAX_SUPPORTED_CONTROLS) {
        ShowUnrecoverableError(STRING_TOO_MANY_CONTROLS);
    }
    return status;
}
