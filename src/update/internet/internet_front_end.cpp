#include "update/internet/internet_front_end.h"

#include "platform/text.h"
#include "setup/page_display.h"
#include "setup/pages/confirm_dialog.h"
#include "setup/style.h"
#include "string_ids.h"
#include "ui/input/input_manager.h"
#include "update/flash/choice_tile.h"
#include "update/flash/flash_page.h"
#include "update/flash/flash_steps.h"
#include "update/image_ids.h"
#include "update/internet/download_progress.h"
#include "update/internet/network_stack.h"
#include "update/internet/update_server.h"

namespace {

constexpr int kLeft = 224;
constexpr int kWidth = 576;
constexpr int kFieldLeft = 480;
constexpr int kFieldWidth = kLeft + kWidth - kFieldLeft;
constexpr int kFirstRowTop = 352;
constexpr int kRowPitch = 40;
constexpr int kButtonsTop = 524;
constexpr int kRightButton = kLeft + kWidth - style::kButtonWidth;
constexpr int kLeftButton = kRightButton - style::kButtonWidth - 10;
constexpr int kTileWidth = 176;
constexpr int kTilePitch = 200;
constexpr int kNoteLeft = 304;
constexpr int kNoteWidth = 496;

enum class ConnectionType { kNone, kDhcp, kPppoe, kFixedIp };

// One of the network page's panels is shown at a time; they stand in this order in the page.
enum NET_PANEL { NET_PANEL_TYPE, NET_PANEL_PPPOE, NET_PANEL_FIXED_IP, NET_PANEL_LATEST_BIOS, NET_PANEL_MESSAGE };
constexpr size_t kNetPanelCount = NET_PANEL_MESSAGE + 1;

// Why the message panel is shown. The link was taken down already where the kind says so: the server's connection
// goes down with any failure of its own.
enum DISCONNECT_KIND {
    DISCONNECT_NO_LINK,          // "Connection Failed." before the link came up
    DISCONNECT_LINK_FAILED,      // "Connection Failed." once it was up
    DISCONNECT_NO_INDEX,         // "File not found!"
    DISCONNECT_DOWNLOAD_FAILED,  // "File not found!"
    DISCONNECT_UP_TO_DATE,       // ":)"
};

using Octets = std::array<UINT16, 4>;

struct NetPages {
    ~NetPages() { Wipe(Password); }

    ItemRef Root;
    std::array<std::vector<SETUP_ITEM*>, kNetPanelCount> Panels;
    SETUP_ITEM* DhcpButton = nullptr;
    SETUP_ITEM* AccountBox = nullptr;
    SETUP_ITEM* PasswordBox = nullptr;
    std::u16string Password;  // As the password box last committed it.
    SETUP_ITEM* FirstOctetBox = nullptr;
    SETUP_ITEM* DownloadOkButton = nullptr;
    SETUP_ITEM* DownloadingLabel = nullptr;
    SETUP_ITEM* MessageOkButton = nullptr;
    SETUP_ITEM* FailureIcon = nullptr;
    SETUP_ITEM* UpToDateIcon = nullptr;
    NET_PANEL PanelShown = NET_PANEL_TYPE;
    ConnectionType Choice = ConnectionType::kNone;  // Selected on the type panel, not yet acted on.
    ConnectionType Type = ConnectionType::kNone;    // Being set up or in use.
    std::u16string Account;
    Octets Address{};
    Octets SubnetMask{};
    Octets Gateway{};
    Octets DnsServer{};
    IDEX_DATA Latest;
    DISCONNECT_KIND Message = DISCONNECT_NO_LINK;
};

NetPages& State() {
    return gRun.State<NetPages>();
}

void FetchBiosIndex();

void SetPanelVisible(NET_PANEL panel, bool visible) {
    for (SETUP_ITEM* item : State().Panels[panel]) {
        SetItemVisible(*item, visible);
    }
}

void SetPanelHidden(NET_PANEL panel) {
    SetPanelVisible(panel, false);
}

void SwitchNetPanel(NET_PANEL panel, SETUP_ITEM* focus) {
    // A click that began on the old panel must not end on what the new one has in its place.
    CInputManager::GetInstance().CancelPointerPress();
    NetPages& pages = State();
    SetPanelVisible(panel, true);
    if (focus && focus->Widget) {
        FocusItem(*focus);
    }
    if (pages.PanelShown != panel) {
        SetPanelHidden(pages.PanelShown);
    }
    pages.PanelShown = panel;
}

void BackToCurrentPage() {
    State().PanelShown = NET_PANEL_TYPE;
    GoBack();
}

// The network page over the page it was opened from, with the type panel's DHCP button taking the focus first.
void ShowNetPages() {
    NetPages& pages = State();
    pages.PanelShown = NET_PANEL_TYPE;
    GoBack();
    pages.Choice = ConnectionType::kNone;
    SetPanelVisible(NET_PANEL_TYPE, true);
    for (const NET_PANEL panel : {NET_PANEL_PPPOE, NET_PANEL_FIXED_IP, NET_PANEL_LATEST_BIOS, NET_PANEL_MESSAGE}) {
        SetPanelHidden(panel);
    }
    ShowPage(pages.Root, pages.DhcpButton);
}

void DisconnectNetwork(DISCONNECT_KIND kind) {
    State().Message = kind;
    FlashPage::Get().Refresh();
    ShowNetPages();
    RefreshChangedItems(*State().Root);
    SwitchNetPanel(NET_PANEL_MESSAGE, State().MessageOkButton);
    SetItemVisible(*State().FailureIcon, kind != DISCONNECT_UP_TO_DATE);
    SetItemVisible(*State().UpToDateIcon, kind == DISCONNECT_UP_TO_DATE);
}

void OnMessageOkButton() {
    BackToCurrentPage();
}

void OnConnected(bool connected, DISCONNECT_KIND failure) {
    if (connected) {
        FetchBiosIndex();
    } else {
        DisconnectNetwork(failure);
    }
}

void ConnectByDhcp() {
    OnConnected(UpdateServer::Get().ConnectByDhcp(), DISCONNECT_NO_LINK);
}

// A first press selects a type, a second press on it acts as Next does.
void OnTypeButton(ConnectionType type);

void OnConnectionNextButton() {
    NetPages& pages = State();
    const ConnectionType choice = std::exchange(pages.Choice, ConnectionType::kNone);
    if (choice != ConnectionType::kNone) {
        pages.Type = choice;
    }
    switch (choice) {
    case ConnectionType::kDhcp:
        return ConnectByDhcp();
    case ConnectionType::kPppoe:
        return SwitchNetPanel(NET_PANEL_PPPOE, pages.AccountBox);
    case ConnectionType::kFixedIp:
        return SwitchNetPanel(NET_PANEL_FIXED_IP, pages.FirstOctetBox);
    case ConnectionType::kNone:
        return;
    }
}

void OnTypeButton(ConnectionType type) {
    if (std::exchange(State().Choice, type) == type) {
        OnConnectionNextButton();
    } else {
        RefreshChangedItems(*State().Root);
    }
}

void OnDhcpButton() {
    OnTypeButton(ConnectionType::kDhcp);
}

void OnPppoeButton() {
    OnTypeButton(ConnectionType::kPppoe);
}

void OnFixedIpButton() {
    OnTypeButton(ConnectionType::kFixedIp);
}

void OnNetworkBackButton() {
    SwitchNetPanel(NET_PANEL_TYPE, State().DhcpButton);
}

EFI_IPv4_ADDRESS ToAddress(const Octets& octets) {
    EFI_IPv4_ADDRESS address{};
    std::ranges::copy(octets, address.Addr);
    return address;
}

void OnNetworkOkButton() {
    NetPages& pages = State();
    if (pages.Type == ConnectionType::kPppoe) {
        // Going to OK has left the password box, which hands its text over.
        const bool connected = UpdateServer::Get().ConnectByPppoe(pages.Account, pages.Password);
        return OnConnected(connected, DISCONNECT_LINK_FAILED);
    }
    // Without the IP4 configuration interface nothing is tried and the panel stays.
    if (!UpdateServer::CanUseFixedAddresses()) {
        return;
    }
    OnConnected(UpdateServer::Get().ConnectWithFixedAddresses({ToAddress(pages.Address), ToAddress(pages.SubnetMask),
                                                               ToAddress(pages.Gateway), ToAddress(pages.DnsServer)}),
                DISCONNECT_NO_LINK);
}

std::optional<ByteSpan> DownloadWithProgress(const IDEX_DATA& entry) {
    const DownloadProgress progress([] { return UpdateServer::Get().PercentDownloaded(); });
    return UpdateServer::Get().Download(entry);
}

void OnDownloadOkButton() {
    NetPages& pages = State();
    SetItemVisible(*pages.DownloadingLabel, true);
    PumpUi();
    if (const std::optional<ByteSpan> file = DownloadWithProgress(pages.Latest)) {
        FlashDownloadedFile(*file, u"Download successfully!");
    } else {
        DisconnectNetwork(DISCONNECT_DOWNLOAD_FAILED);
    }
}

void FetchBiosIndex() {
    const std::optional<IDEX_DATA> newest = UpdateServer::Get().FetchBiosIndex();
    if (!newest) {
        return DisconnectNetwork(DISCONNECT_NO_INDEX);
    }
    if (newest->Version <= GetRunningVersion()) {
        return DisconnectNetwork(DISCONNECT_UP_TO_DATE);
    }
    NetPages& pages = State();
    pages.Latest = *newest;
    FlashPage::Get().Refresh();
    ShowNetPages();
    RefreshChangedItems(*pages.Root);
    SwitchNetPanel(NET_PANEL_LATEST_BIOS, pages.DownloadOkButton);
    SetItemVisible(*pages.DownloadingLabel, false);
}

// The run of the page's elements that show together. They stand in the page itself, so that Tab and the arrows go
// through them as through any page's.
class NetPanel {
public:
    explicit NetPanel(NET_PANEL panel) : panel_(panel) {}

    NetPanel& Add(const PAGE_ELEMENT& element) {
        elements_.push_back(element);
        return *this;
    }
    NetPanel& Add(std::initializer_list<PAGE_ELEMENT> elements) {
        elements_.insert(elements_.end(), elements);
        return *this;
    }

    void AddTo(PAGE_ELEMENT& page) const {
        for (const PAGE_ELEMENT& element : elements_) {
            page.Add(element);
            State().Panels[panel_].push_back(element.Item());
        }
    }

private:
    NET_PANEL panel_;
    std::vector<PAGE_ELEMENT> elements_;
};

NetPanel HeadedPanel(NET_PANEL panel, UINT16 title, UINT16 explanation) {
    return NetPanel(panel).Add({
        style::Title(title).At(kLeft, 254, kWidth, 36),
        style::Text(explanation).At(kLeft, 294, kWidth, 28),
        style::Divider(kLeft, 332, kWidth),
    });
}

void AddBackAndOk(NetPanel& panel) {
    panel.Add({
        style::Button(kStrNetworkBack, OnNetworkBackButton).At(kLeftButton, kButtonsTop),
        style::PrimaryButton(kStrNetworkOk, OnNetworkOkButton).At(kRightButton, kButtonsTop),
    });
}

PAGE_ELEMENT TypeTile(int column, ConnectionType type, UINT16 icon, UINT16 text, Action action) {
    return ChoiceTile(
               kTileWidth, icon, text, [type] { return State().Choice == type; }, std::move(action))
        .At(kLeft + column * kTilePitch, kFirstRowTop);
}

NetPanel TypePanel() {
    return HeadedPanel(NET_PANEL_TYPE, kStrNetworkConnection, kStrSelectConnectionType)
        .Add({
            TypeTile(0, ConnectionType::kDhcp, image::kConnectionDhcp, kStrDhcp, OnDhcpButton).As(State().DhcpButton),
            TypeTile(1, ConnectionType::kPppoe, image::kConnectionPppoe, kStrPppoe, OnPppoeButton),
            TypeTile(2, ConnectionType::kFixedIp, image::kConnectionFixedIp, kStrFixedIp, OnFixedIpButton),
            style::PrimaryButton(kStrUpdateNext, OnConnectionNextButton).At(kLeftButton, kButtonsTop),
            style::Button(kStrCancel, BackToCurrentPage).At(kRightButton, kButtonsTop),
        });
}

PAGE_ELEMENT RowLabel(UINT16 text, int row) {
    return style::Text(text).At(kLeft, kFirstRowTop + row * kRowPitch, kFieldLeft - kLeft, theme::kFieldHeight);
}

NetPanel PppoePanel() {
    NetPages& pages = State();
    NetPanel panel = HeadedPanel(NET_PANEL_PPPOE, kStrPppoe, kStrEnterPppoeLogin);
    panel.Add({
        RowLabel(kStrAccount, 0),
        style::TextField(pages.Account, ConfigData::kMaxLoginLength)
            .At(kFieldLeft, kFirstRowTop, kFieldWidth, theme::kFieldHeight)
            .As(pages.AccountBox),
        RowLabel(kStrPppoePassword, 1),
        style::PasswordField(ConfigData::kMaxLoginLength, pages.Password)
            .At(kFieldLeft, kFirstRowTop + kRowPitch, kFieldWidth, theme::kFieldHeight)
            .As(pages.PasswordBox),
    });
    AddBackAndOk(panel);
    return panel;
}

// A unicast address that a host may take starts at most with 223; the mask's first octet may be anything.
constexpr UINT16 kHighestUnicastOctet = 223;

void AddAddressRow(NetPanel& panel, int row, UINT16 label, Octets& octets, UINT16 first_maximum = UINT8_MAX) {
    constexpr int kDotWidth = 16;
    constexpr int kOctetWidth = (kFieldWidth - 3 * kDotWidth) / 4;
    const int top = kFirstRowTop + row * kRowPitch;
    panel.Add(RowLabel(label, row));
    int left = kFieldLeft;
    for (UINT16& octet : octets) {
        if (left != kFieldLeft) {
            panel.Add(
                style::Text(u".").At(left - kDotWidth, top, kDotWidth, theme::kFieldHeight).Align(UI_ALIGN_CENTER));
        }
        const UINT16 maximum = &octet == &octets.front() ? first_maximum : UINT8_MAX;
        PAGE_ELEMENT box = style::NumberField(octet, 0, maximum).At(left, top, kOctetWidth, theme::kFieldHeight);
        if (row == 0 && left == kFieldLeft) {
            box.As(State().FirstOctetBox);
        }
        panel.Add(box);
        left += kOctetWidth + kDotWidth;
    }
}

NetPanel FixedIpPanel() {
    NetPages& pages = State();
    NetPanel panel = HeadedPanel(NET_PANEL_FIXED_IP, kStrFixedIp, kStrEnterAddresses);
    AddAddressRow(panel, 0, kStrIpAddress, pages.Address, kHighestUnicastOctet);
    AddAddressRow(panel, 1, kStrSubnetMask, pages.SubnetMask);
    AddAddressRow(panel, 2, kStrDefaultGateway, pages.Gateway, kHighestUnicastOctet);
    AddAddressRow(panel, 3, kStrPrimaryDnsServer, pages.DnsServer, kHighestUnicastOctet);
    AddBackAndOk(panel);
    return panel;
}

NetPanel LatestBiosPanel() {
    NetPages& pages = State();
    return NetPanel(NET_PANEL_LATEST_BIOS)
        .Add({
            style::Picture(image::kNetworkDownload).At(kLeft, 270, 56, 56),
            style::Title(kStrNetworkNote).At(kNoteLeft, 262, kNoteWidth, 36),
            style::Text(kStrLatestBiosFile).At(kNoteLeft, 304, kNoteWidth, 28),
            // The server's name for the file is shown as it stands.
            style::Heading([] { return Widen(State().Latest.Name); })
                .At(kNoteLeft, 336, kNoteWidth, 32)
                .Color(theme::kAccent),
            style::Paragraph(kStrAskDownload).At(kNoteLeft, 392, kNoteWidth, 72),
            style::Caption(kStrDownloading).At(kNoteLeft, 472, kNoteWidth, 28).Hidden().As(pages.DownloadingLabel),
            style::PrimaryButton(kStrNetworkOk, OnDownloadOkButton).At(530, kButtonsTop).As(pages.DownloadOkButton),
            style::Button(kStrCancel, BackToCurrentPage).At(670, kButtonsTop),
        });
}

struct MessageTexts {
    UINT16 Title;
    UINT16 Explanation;
};

MessageTexts GetMessageTexts(DISCONNECT_KIND kind) {
    switch (kind) {
    case DISCONNECT_NO_LINK:
    case DISCONNECT_LINK_FAILED:
        return {kStrConnectionFailed, kStrCheckNetworkConnection};
    case DISCONNECT_NO_INDEX:
    case DISCONNECT_DOWNLOAD_FAILED:
        return {kStrFileNotFound, kStrServerConnectionFailed};
    case DISCONNECT_UP_TO_DATE:
        return {kStrSmile, kStrAlreadyUpToDate};
    }
    return {};
}

NetPanel MessagePanel() {
    const auto texts = [] { return GetMessageTexts(State().Message); };
    return NetPanel(NET_PANEL_MESSAGE)
        .Add({
            style::Picture(image::kNetworkFailure).At(kLeft, 270, 56, 56).As(State().FailureIcon),
            style::Picture(image::kNetworkUpToDate).At(kLeft, 270, 56, 56).As(State().UpToDateIcon),
            style::Title([texts] { return TextSource(texts().Title)(); }).At(kNoteLeft, 262, kNoteWidth, 36),
            style::Paragraph([texts] { return TextSource(texts().Explanation)(); }).At(kNoteLeft, 308, kNoteWidth, 200),
            style::PrimaryButton(kStrNetworkOk, OnMessageOkButton).At(670, kButtonsTop).As(State().MessageOkButton),
        });
}

void OnNetPagesEscape() {
    const NET_PANEL shown = State().PanelShown;
    shown == NET_PANEL_PPPOE || shown == NET_PANEL_FIXED_IP ? OnNetworkBackButton() : BackToCurrentPage();
}

void BuildNetworkPages() {
    NetPages& pages = State();
    pages.Account.clear();
    pages.PanelShown = NET_PANEL_TYPE;
    for (std::vector<SETUP_ITEM*>& items : pages.Panels) {
        items.clear();
    }
    PAGE_ELEMENT root = style::Dialog().OnEscape(OnNetPagesEscape);
    for (const NetPanel& panel : {TypePanel(), PppoePanel(), FixedIpPanel(), LatestBiosPanel(), MessagePanel()}) {
        panel.AddTo(root);
    }
    pages.Root = root;
}

}  // namespace

bool EnableNetworkStack() {
    if (IsNetworkStackOn()) {
        return true;
    }
    const ItemRef asked_from = gRun.ShownPage;
    if (GuiMessageBox(kStrFlashUpdateTitle, kStrAskEnableNetworkStack, MSGBOX_TYPE_YES_NO)) {
        if (EFI_ERROR(SwitchNetworkStackOn())) {
            GuiMessageBox(kStrFlashUpdateTitle, kStrNetworkStackNotSaved);
        } else {
            gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
        }
    }
    ShowPage(asked_from);
    return false;
}

void OpenInternetUpdate() {
    if (!EnableNetworkStack()) {
        return;
    }
    BuildNetworkPages();
    ShowNetPages();
    if (UpdateServer::Get().IsConnected()) {
        FetchBiosIndex();
    }
}
