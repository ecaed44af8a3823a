#include "update/internet/connection_pages.h"

#include "setup/page_display.h"
#include "setup/style.h"
#include "string_ids.h"
#include "update/flash/choice_tile.h"
#include "update/image_ids.h"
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

enum class ConnectionType { kNone, kDhcp, kPppoe, kFixedIp };

using Octets = std::array<UINT16, 4>;

struct ConnectionPages {
    std::function<void(bool)> OnResult;
    ConnectionType Choice = ConnectionType::kNone;
    std::u16string Account;
    Octets Address{};
    Octets SubnetMask{};
    Octets Gateway{};
    Octets DnsServer{};
};

ConnectionPages& State() {
    return gRun.State<ConnectionPages>();
}

PAGE_ELEMENT Panel(UINT16 title, UINT16 explanation) {
    return style::Dialog().Add({
        style::Title(title).At(kLeft, 254, kWidth, 36),
        style::Text(explanation).At(kLeft, 294, kWidth, 28),
        style::Divider(kLeft, 332, kWidth),
    });
}

// The panel that asked stays shown while the attempt runs; its result brings the next one.
void Connect(const std::function<bool(UpdateServer&)>& attempt) {
    State().OnResult(attempt(UpdateServer::Get()));
}

void ShowTypePanel();

PAGE_ELEMENT& AddBackAndOk(PAGE_ELEMENT& panel, Action ok) {
    return panel.OnEscape(ShowTypePanel)
        .Add({
            style::Button(kStrNetworkBack, ShowTypePanel).At(kLeftButton, kButtonsTop),
            style::PrimaryButton(kStrNetworkOk, std::move(ok)).At(kRightButton, kButtonsTop),
        });
}

PAGE_ELEMENT RowLabel(UINT16 text, int row) {
    return style::Text(text).At(kLeft, kFirstRowTop + row * kRowPitch, kFieldLeft - kLeft, theme::kFieldHeight);
}

void ShowPppoePanel() {
    const PAGE_ELEMENT password = style::PasswordField(ConfigData::kMaxLoginLength)
                                      .With({{UI_ATTR_COMMIT_WHEN_LEAVING, true}})
                                      .At(kFieldLeft, kFirstRowTop + kRowPitch, kFieldWidth, theme::kFieldHeight);
    PAGE_ELEMENT panel = Panel(kStrPppoe, kStrEnterPppoeLogin)
                             .Add({
                                 RowLabel(kStrAccount, 0),
                                 style::TextField(State().Account, ConfigData::kMaxLoginLength)
                                     .At(kFieldLeft, kFirstRowTop, kFieldWidth, theme::kFieldHeight),
                                 RowLabel(kStrPppoePassword, 1),
                                 password,
                             });
    ShowPage(AddBackAndOk(panel, [field = password.Item()] {
        std::u16string typed = GetFieldText(*field);
        Connect([&typed](UpdateServer& server) { return server.ConnectByPppoe(State().Account, typed); });
        Wipe(typed);
    }));
}

// A unicast address that a host may take starts at most with 223; the mask's first octet may be anything.
constexpr UINT16 kHighestUnicastOctet = 223;

void AddAddressRow(PAGE_ELEMENT& panel, int row, UINT16 label, Octets& octets, UINT16 first_maximum = UINT8_MAX) {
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
        panel.Add(style::NumberField(octet, 0, maximum).At(left, top, kOctetWidth, theme::kFieldHeight));
        left += kOctetWidth + kDotWidth;
    }
}

EFI_IPv4_ADDRESS ToAddress(const Octets& octets) {
    EFI_IPv4_ADDRESS address{};
    std::ranges::copy(octets, address.Addr);
    return address;
}

void ShowFixedIpPanel() {
    ConnectionPages& state = State();
    PAGE_ELEMENT panel = Panel(kStrFixedIp, kStrEnterAddresses);
    AddAddressRow(panel, 0, kStrIpAddress, state.Address, kHighestUnicastOctet);
    AddAddressRow(panel, 1, kStrSubnetMask, state.SubnetMask);
    AddAddressRow(panel, 2, kStrDefaultGateway, state.Gateway, kHighestUnicastOctet);
    AddAddressRow(panel, 3, kStrPrimaryDnsServer, state.DnsServer, kHighestUnicastOctet);
    ShowPage(AddBackAndOk(panel, [&state] {
        if (!UpdateServer::CanUseFixedAddresses()) {
            return;
        }
        Connect([&state](UpdateServer& server) {
            return server.ConnectWithFixedAddresses({ToAddress(state.Address), ToAddress(state.SubnetMask),
                                                     ToAddress(state.Gateway), ToAddress(state.DnsServer)});
        });
    }));
}

void OnConnectionNextButton() {
    switch (std::exchange(State().Choice, ConnectionType::kNone)) {
    case ConnectionType::kDhcp:
        return Connect(&UpdateServer::ConnectByDhcp);
    case ConnectionType::kPppoe:
        return ShowPppoePanel();
    case ConnectionType::kFixedIp:
        return ShowFixedIpPanel();
    case ConnectionType::kNone:
        return;
    }
}

// The first press selects a type, the second acts on it.
void OnTypeButton(ConnectionType type) {
    if (std::exchange(State().Choice, type) == type) {
        OnConnectionNextButton();
    } else {
        RefreshChangedItems(*gRun.ShownPage);
    }
}

PAGE_ELEMENT TypeTile(int column, ConnectionType type, UINT16 icon, UINT16 text) {
    return ChoiceTile(
               kTileWidth, icon, text, [type] { return State().Choice == type; }, [type] { OnTypeButton(type); })
        .At(kLeft + column * kTilePitch, kFirstRowTop);
}

void ShowTypePanel() {
    State().Choice = ConnectionType::kNone;
    ShowPage(Panel(kStrNetworkConnection, kStrSelectConnectionType)
                 .Add({
                     TypeTile(0, ConnectionType::kDhcp, image::kConnectionDhcp, kStrDhcp),
                     TypeTile(1, ConnectionType::kPppoe, image::kConnectionPppoe, kStrPppoe),
                     TypeTile(2, ConnectionType::kFixedIp, image::kConnectionFixedIp, kStrFixedIp),
                     style::PrimaryButton(kStrUpdateNext, OnConnectionNextButton).At(kLeftButton, kButtonsTop),
                     style::Button(kStrCancel, GoBack).At(kRightButton, kButtonsTop),
                 }));
}

}  // namespace

void ShowConnectionTypePage(std::function<void(bool connected)> on_result) {
    State().OnResult = std::move(on_result);
    ShowTypePanel();
}
