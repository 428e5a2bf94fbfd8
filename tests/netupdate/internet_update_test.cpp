#include "netupdate/internet/internet_update.h"

#include "netupdate/internet/network_dialog.h"

#include "frontend/nodes/layout.h"
#include "frontend/nodes/screens.h"
#include "platform/protocols/boot_flow.h"
#include "platform/protocols/setup_variable.h"
#include "tests/host/network.h"
#include "tests/host/reports.h"
#include "tests/host/variables.h"
#include "tests/support/pppoe_peer.h"
#include "tests/support/setup_fixture.h"
#include "tests/support/zip_archive.h"

#include <gmock/gmock.h>

namespace host {
namespace {

constexpr EFI_GUID NETWORK_STACK_GUID = "D1405D16-7AFC-4695-BB12-41459D3695A2"_guid;
constexpr size_t NETWORK_ROM_POLICY = offsetof(SETUP_VARIABLE, NetworkRomPolicy);
constexpr uint8_t UEFI_FIRST = 6;

UI_NODE* gLauncherTree = nullptr;

// Stands for the updater's Internet button, which is where a user starts the Internet update.
constexpr LAYOUT_NODE_RECORD LAUNCHER[] = {
    {.Name = {1, 1}, .Style = {FULL_SCREEN}},
    {.Name = {2, 2},
     .Parent = {1, 1},
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Handler = StartInternetUpdate,
     .Style = {Box(40, 40, 200, 40)}},
};

class InternetUpdateTest : public SetupTest {
protected:
    void SetNetworkStack(uint8_t enabled, uint8_t romPolicy) {
        InstallBoard();
        Bytes stack = StoredVariable(u"NetworkStackVar", NETWORK_STACK_GUID).value();
        stack[0] = enabled;
        StoreVariable(u"NetworkStackVar", NETWORK_STACK_GUID, stack);
        Bytes setup = StoredVariable(SETUP_VARIABLE_NAME, SETUP_VARIABLE_GUID).value();
        setup[NETWORK_ROM_POLICY] = romPolicy;
        StoreVariable(SETUP_VARIABLE_NAME, SETUP_VARIABLE_GUID, setup);
    }

    void Start() {
        EnterSetup();
        UI_NODE& launcher = InstallNodeTree(gLauncherTree, BuildLayoutTree(LAUNCHER));
        launcher.Children[0]->Item.Text = u"Internet";
        SwitchToPage(&launcher);
        Settle();
        Click("Internet");
    }

    // Connecting and downloading take time, in which the machine shows nothing new.
    bool RunUntilLogged(std::string_view text) {
        return GetMachine().RunUntil([&] { return DebugLog().find(text) != std::string::npos; }) && (Settle(), true);
    }

    // The widget of the button that reads so.
    static CWidget& Button(std::string_view text) {
        CView* label = FindText(text);
        CView* view = label != nullptr ? label->FindDelegateAncestor() : nullptr;
        CUIObject* delegate = view != nullptr ? view->GetDelegate() : nullptr;
        if (delegate == nullptr || delegate->AsWidget() == nullptr)
            Fatal("no button reads " + std::string(text));
        return *delegate->AsWidget();
    }

    // Whether the text is on screen: its view and every one around it are visible.
    static bool Visible(std::string_view text) {
        for (const CView* view = FindText(text); view != nullptr; view = view->GetParent()) {
            if (!view->Visible())
                return false;
            if (view->GetParent() == nullptr)
                return true;
        }
        return false;
    }
};

TEST_F(InternetUpdateTest, WithTheNetworkStackOffYesTurnsItOnAndResetsIntoTheUpdater) {
    RunOneBoot([&] {
        SetNetworkStack(0, 0);
        Start();
        ASSERT_TRUE(Shows("enables the network-related items"));
        Click("No");
        EXPECT_FALSE(Visible("Network Connection"));
        EXPECT_EQ(StoredVariable(u"NetworkStackVar", NETWORK_STACK_GUID).value()[0], 0);

        Click("Internet");
        VariableWrites().clear();
        Click("Yes");
        ASSERT_TRUE(GetMachine().RunToEnd());
        EXPECT_EQ(GetMachine().Reset(), EfiResetCold);
        EXPECT_THAT(VariableWrites(), testing::ElementsAre("NetworkStackVar", "Setup", "EnterWyxUpdate"));
    });
    EXPECT_EQ(StoredVariable(u"NetworkStackVar", NETWORK_STACK_GUID).value()[0], 1);
    const Bytes setup = StoredVariable(SETUP_VARIABLE_NAME, SETUP_VARIABLE_GUID).value();
    EXPECT_EQ(setup.size(), sizeof(SETUP_VARIABLE));
    EXPECT_EQ(setup[NETWORK_ROM_POLICY], UEFI_FIRST);
    uint32_t attributes = 0;
    uint8_t request = 0;
    size_t size = sizeof(request);
    ASSERT_EQ(
        gRT->GetVariable(UPDATE_REQUEST_VARIABLE_NAME, &UPDATE_REQUEST_VARIABLE_GUID, &attributes, &size, &request),
        EFI_SUCCESS);
    EXPECT_EQ(request, 1);
    EXPECT_EQ(attributes, VARIABLE_STORED_BOOT);
}

// The request must outlive the reset that turns the network on. It keeps the attributes that an operating system
// chose; a copy that would be gone after the reset, or that no write reaches, is stored anew. One that the firmware
// refuses to write (an authenticated variable) is told, and the machine still resets to turn the network on.
TEST_F(InternetUpdateTest, TheRequestOutlivesTheResetOrTheUserIsTold) {
    constexpr uint32_t AUTHENTICATED = VARIABLE_STORED_RUNTIME | EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS;
    const struct {
        uint32_t stored;
        uint32_t after;
    } cases[] = {
        {VARIABLE_STORED_RUNTIME, VARIABLE_STORED_RUNTIME},
        {VARIABLE_VOLATILE_RUNTIME, VARIABLE_STORED_BOOT},
        {VARIABLE_VOLATILE_BOOT, VARIABLE_STORED_BOOT},
        {EFI_VARIABLE_NON_VOLATILE, VARIABLE_STORED_BOOT},
        {AUTHENTICATED, AUTHENTICATED},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.stored);
        RunOneBoot([&] {
            SetNetworkStack(0, 0);
            StoreVariable(UPDATE_REQUEST_VARIABLE_NAME, UPDATE_REQUEST_VARIABLE_GUID, {0}, each.stored);
            Start();
            Click("Yes");
            const bool told = Shows("WYX Update could not be set to open by itself after the restart.");
            EXPECT_EQ(told, each.stored == AUTHENTICATED);
            if (told)
                Click("Ok");
            ASSERT_TRUE(GetMachine().RunToEnd());
            EXPECT_EQ(GetMachine().Reset(), EfiResetCold);
        });
        uint32_t attributes = 0;
        EXPECT_EQ(ReadVariableAs<uint8_t>(UPDATE_REQUEST_VARIABLE_NAME, UPDATE_REQUEST_VARIABLE_GUID, &attributes),
                  each.stored == AUTHENTICATED ? 0 : 1);
        EXPECT_EQ(attributes, each.after);
        EXPECT_EQ(StoredVariable(u"NetworkStackVar", NETWORK_STACK_GUID).value()[0], 1);
    }
}

TEST_F(InternetUpdateTest, AStackThatIsHalfOnIsAskedAboutAndUnreadableSettingsChangeNothing) {
    SetNetworkStack(1, 0);
    Start();
    EXPECT_TRUE(Shows("enables the network-related items"));
    Click("No");

    DeleteVariable(u"NetworkStackVar", NETWORK_STACK_GUID);
    VariableWrites().clear();
    Click("Internet");
    EXPECT_FALSE(Shows("enables the network-related items"));
    EXPECT_FALSE(Visible("Network Connection"));
    EXPECT_TRUE(VariableWrites().empty());
}

TEST_F(InternetUpdateTest, ASettingThatCannotBeStoredCostsNoReset) {
    SetNetworkStack(0, 0);
    Start();
    FailVariableWrite(1);
    Click("Yes");
    EXPECT_FALSE(GetMachine().Reset());
    EXPECT_FALSE(StoredVariable(UPDATE_REQUEST_VARIABLE_NAME, UPDATE_REQUEST_VARIABLE_GUID));
    EXPECT_FALSE(Visible("Network Connection"));
}

TEST_F(InternetUpdateTest, ATypeButtonActsOnItsSecondPressAndAFailedConnectionSaysSo) {
    SetNetworkStack(1, UEFI_FIRST);
    Start();
    ASSERT_TRUE(Visible("Network Connection"));
    SaveScreenshot("internet_update_types");

    Click("PPPoE");
    EXPECT_TRUE(Visible("Network Connection"));
    Click("PPPoE");
    EXPECT_TRUE(Visible("Please enter your PPPoE account and password"));
    EXPECT_FALSE(Visible("Network Connection"));
    SaveScreenshot("internet_update_pppoe");
    Click("Back");
    ASSERT_TRUE(Visible("Network Connection"));

    Click("Fixed IP");
    Click("Next");
    EXPECT_TRUE(Visible("Please enter the following addresses:"));
    SaveScreenshot("internet_update_fixed");
    Click("Back");

    // The board of this test has no network card.
    Click("DHCP");
    Click("DHCP");
    EXPECT_TRUE(Visible("Connection Failed."));
    EXPECT_TRUE(Visible("Please check your network connection and try again."));
    EXPECT_FALSE(PointerShowsHand()) << "DHCP has gone from under the pointer";
    SaveScreenshot("internet_update_failed");
    Click("OK");
    EXPECT_FALSE(Visible("Connection Failed."));
    EXPECT_TRUE(Visible("Internet"));
    EXPECT_FALSE(PointerShowsHand()) << "OK has gone from under the pointer";
}

// The chosen type stays marked while Tab takes the focus on, and Next, grey until a type is chosen, goes on with it.
TEST_F(InternetUpdateTest, TheChosenTypeStaysMarkedAfterTabAndNextWaitsForAChoice) {
    const auto marks = [] {
        std::vector<std::string> marked;
        for (const char* type : {"DHCP", "PPPoE", "Fixed IP"}) {
            if (Button(type).IsSelected())
                marked.push_back(type);
        }
        return marked;
    };
    SetNetworkStack(1, UEFI_FIRST);
    Start();
    ASSERT_EQ(FocusedText(), "DHCP");
    EXPECT_FALSE(Button("Next").IsEnabled());
    EXPECT_THAT(FocusRing(SCAN_NULL, u'\t'), testing::ElementsAre("PPPoE", "Fixed IP", "Cancel", "DHCP"));
    Click("Next");
    EXPECT_EQ(FocusedText(), "DHCP") << "a grey Next takes no focus";
    EXPECT_TRUE(Visible("Network Connection"));

    Click("PPPoE");
    EXPECT_TRUE(Button("Next").IsEnabled());
    EXPECT_THAT(FocusRing(SCAN_NULL, u'\t'), testing::ElementsAre("Fixed IP", "Next", "Cancel", "DHCP", "PPPoE"));
    Type("\t\t");
    ASSERT_EQ(FocusedText(), "Next");
    EXPECT_THAT(marks(), testing::ElementsAre("PPPoE"));
    SaveScreenshot("internet_update_chosen");
    Type("\r");
    EXPECT_TRUE(Visible("Please enter your PPPoE account and password"));
    Click("Back");
    EXPECT_THAT(marks(), testing::IsEmpty()) << "back on the page, nothing is chosen";
    EXPECT_FALSE(Button("Next").IsEnabled());
}

std::string Entry(std::string_view version) {
    return "<version> " + std::string(version) + "\r\n<release-date> 14/06/2018\r\n<path> /updates/k770/K770_" +
           std::string(version) + ".zip\r\n";
}

TEST_F(InternetUpdateTest, TheNewestFileIsOfferedAndWhatIsNoFirmwareIsRefused) {
    SetNetworkStack(1, UEFI_FIRST);
    NetworkCard& card = NetworkCard::Add();
    card.lease = {192, 0, 2, 77};
    card.AnswerEveryName({198, 51, 100, 80});
    const std::string index = Entry("3701") + Entry("3901") + Entry("3803");
    card.Serve(BytesOfElements(index));
    const Bytes notFirmware(70000, 0x42);
    card.Serve(ZipOf("K770MAXI.CAP", notFirmware));

    Start();
    Click("DHCP");
    Click("DHCP");
    ASSERT_TRUE(RunUntilLogged("Internet update: download page"));
    EXPECT_TRUE(Visible("K770_3901.zip"));
    EXPECT_TRUE(Visible("Do you want to download this file \r\nand update your BIOS?"));
    EXPECT_FALSE(Visible("Downloading, please wait…"));
    SaveScreenshot("internet_update_download");
    Click(NodeWithKey(network_dialog::DOWNLOAD_BUTTON));
    ASSERT_TRUE(GetMachine().RunUntil([] { return Shows("Selected file is not a UEFI BIOS!"); }));
    EXPECT_THAT(card.requests, testing::HasSubstr("GET /updates/k770/K770_3901.zip HTTP/1.1\r\n"));
}

TEST_F(InternetUpdateTest, ADamagedDownloadIsNotFoundAndTakesTheNetworkDown) {
    SetNetworkStack(1, UEFI_FIRST);
    NetworkCard& card = NetworkCard::Add();
    card.lease = {192, 0, 2, 77};
    card.AnswerEveryName({198, 51, 100, 80});
    const std::string index = Entry("3901");
    card.Serve(BytesOfElements(index));
    Bytes archive = ZipOf("K770MAXI.CAP", Bytes(70000, 0x42));
    archive[14] ^= 0xFF;
    card.Serve(archive);

    Start();
    Click("DHCP");
    Click("DHCP");
    ASSERT_TRUE(RunUntilLogged("Internet update: download page"));
    Click(NodeWithKey(network_dialog::DOWNLOAD_BUTTON));
    ASSERT_TRUE(RunUntilLogged("Internet update: status page"));
    Settle();
    EXPECT_TRUE(Visible("File not found!"));
    EXPECT_TRUE(Visible("Server connection failed.\r\nPlease check your connection and try again."));
    EXPECT_EQ(card.OpenChildren(), 0U);
    SaveScreenshot("internet_update_not_found");
}

// The account and the password typed on the PPPoE page, dashes and all, open the session, and the index and the file
// are fetched while it is up; the updater gets what came.
TEST_F(InternetUpdateTest, TheTypedPppoeAccountOpensTheSessionThroughWhichTheFileIsFetched) {
    SetNetworkStack(1, UEFI_FIRST);
    NetworkCard& card = NetworkCard::Add(CLIENT_MAC);
    PppoePeer peer{card, {.authentication = PeerAuthentication::Chap}};
    card.AnswerEveryName({10, 64, 0, 1});
    const std::string index = Entry("3901");
    card.Serve(BytesOfElements(index));
    card.Serve(ZipOf("K770MAXI.CAP", Bytes(70000, 0x42)));

    Start();
    Click("PPPoE");
    Click("PPPoE");
    // Enter takes each text, as in every other field of text.
    Type(peer.script.name + "\r");
    PressKey(SCAN_DOWN);
    Type(peer.script.password + "\r");
    Click("OK");
    ASSERT_TRUE(RunUntilLogged("Internet update: download page"));
    EXPECT_TRUE(peer.authenticated);
    EXPECT_EQ(card.queries.size(), 1U);
    Click(NodeWithKey(network_dialog::DOWNLOAD_BUTTON));
    ASSERT_TRUE(GetMachine().RunUntil([] { return Shows("Selected file is not a UEFI BIOS!"); }));
    EXPECT_THAT(card.requests, testing::HasSubstr("GET /updates/k770/K770_3901.zip HTTP/1.1\r\n"));
    EXPECT_THAT(DebugLog(), testing::Not(testing::HasSubstr(peer.script.password)));
}

// OK takes what the fields show, though neither was left with Enter.
TEST_F(InternetUpdateTest, OkLogsInWithWhatTheFieldsShow) {
    SetNetworkStack(1, UEFI_FIRST);
    NetworkCard& card = NetworkCard::Add(CLIENT_MAC);
    PppoePeer peer{card, {}};
    Start();
    Click("PPPoE");
    Click("PPPoE");
    Type(peer.script.name);
    PressKey(SCAN_DOWN);
    Type(peer.script.password);
    Click("OK");
    ASSERT_TRUE(RunUntilLogged("Internet update: status page"));
    EXPECT_TRUE(peer.authenticated);
}

TEST_F(InternetUpdateTest, ASilentConcentratorFailsTheConnectionAfterSixOffersAsked) {
    SetNetworkStack(1, UEFI_FIRST);
    NetworkCard& card = NetworkCard::Add(CLIENT_MAC);
    PppoePeer peer{card, {.answersPadi = false}};
    Start();
    Click("PPPoE");
    Click("PPPoE");
    Type("someone@example.net");
    Click("OK");
    ASSERT_TRUE(RunUntilLogged("Internet update: status page"));
    EXPECT_TRUE(Visible("Connection Failed."));
    EXPECT_EQ(peer.discovery.size(), 6U);
    EXPECT_EQ(card.OpenChildren(), 0U);
}

TEST_F(InternetUpdateTest, TypedOctetsBecomeTheAddresses) {
    SetNetworkStack(1, UEFI_FIRST);
    Start();
    Click("Fixed IP");
    Click("Fixed IP");
    for (const std::string_view octet :
         {"192", "0", "2", "60", "255", "255", "255", "0", "192", "0", "2", "1", "192", "0", "2", "9"}) {
        Type(octet);
        PressKey(SCAN_RIGHT);
    }
    SaveScreenshot("internet_update_octets");
    const FixedIpOctets expected{192, 0, 2, 60, 255, 255, 255, 0, 192, 0, 2, 1, 192, 0, 2, 9};
    EXPECT_EQ(gNetworkSettingsInput.octets, expected);
}

} // namespace
} // namespace host
