"""The update over the network, against dnsmasq, nginx and a scripted PPPoE concentrator."""

import io
import zipfile

import pytest

from emulator import FIRMWARE_DIR, nvram
from network_lab import GATEWAY, HOST, INDEX_PATH, NetworkLab

UPDATE_MARKER = ("EnterVexoUpdate", "96569704-FCF8-4D11-9972-95C0E1FF65B7")
NETWORK_STACK = ("NetworkStackVar", "D1405D16-7AFC-4695-BB12-41459D3695A2")
SETUP = ("Setup", "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9")
NETWORK_BOOT_POLICY, UEFI_DRIVER_FIRST = 615, 6
METHOD_PAGE = "Please select the BIOS update method."
TYPE_PAGE = "Please select the Internet connection type."
ARCHIVE_PATH = "/pub/dir/file.zip"


@pytest.fixture
def lab(board):
    network = NetworkLab(board)
    yield network
    network.close()


def capsule():
    return (FIRMWARE_DIR / "update.CAP").read_bytes()


def server_files(version=2301, member="EFI/BOOT/new.CAP"):
    archive = io.BytesIO()
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED, compresslevel=1) as packer:
        packer.writestr(member, capsule())
    index = f"<version>{version}\r\n<release-date>10/04/2019\r\n<path>\\pub\\dir\\file.zip\r\n"
    return {INDEX_PATH: index.encode(), ARCHIVE_PATH: archive.getvalue()}


def power_on_into_the_utility(board):
    board.nvram.set(*UPDATE_MARKER, b"\1", nvram.NON_VOLATILE_BOOT_ONLY)
    board.power_on()
    choose_internet(board)


def choose_internet(board):
    board.wait_for_text(METHOD_PAGE)
    board.press("right", "enter", "enter")


def open_connection_type(board, tile):
    """With the network stack already on."""
    board.nvram.set(*NETWORK_STACK, bytes([1, 0, 0, 0, 0, 1, 0, 0]), nvram.NON_VOLATILE_BOOT_ONLY)
    setup = bytearray(638)
    setup[NETWORK_BOOT_POLICY] = UEFI_DRIVER_FIRST
    board.nvram.set(*SETUP, setup)
    power_on_into_the_utility(board)
    board.wait_for_text(TYPE_PAGE)
    board.click_text(tile, count=2)


def log_in(board, account, password):
    board.wait_for_text("Please enter your PPPoE account and password")
    board.type(account)
    board.press("down")
    board.type(password)
    board.click_text("OK")


def download_and_flash(board):
    board.wait_for_text("file.zip")
    board.press("enter")
    board.wait_for_text("Download successfully!", timeout=300)
    board.click_text("Yes")
    board.wait_for_text("Update successfully! System will be reset!")
    assert capsule().endswith(board.flash.read_bytes().rstrip(b"\0")[-4096:])


def test_dhcp_from_switching_the_stack_on_to_the_new_firmware(board, lab):
    lab.start_name_server(dhcp=True)
    lab.start_web_server(server_files())
    sticks = [board.add_usb_stick({"new.CAP": bytes(len(capsule()) + 100)}), board.add_usb_stick()]
    power_on_into_the_utility(board)
    board.wait_for_text("Updating the BIOS via the Internet enables")
    settings = bytearray(board.nvram.get(*SETUP))
    board.click_text("Yes")
    board.wait_until(board.resets, "the reset")

    board.wait_for_text_gone("Updating the BIOS via the Internet enables")
    choose_internet(board)
    board.wait_for_text(TYPE_PAGE)
    settings[NETWORK_BOOT_POLICY] = UEFI_DRIVER_FIRST
    assert (board.nvram.get(*SETUP), board.nvram.get(*NETWORK_STACK)[0]) == (settings, 1)
    assert board.nvram.get(*UPDATE_MARKER) == b"\0"
    board.press("enter", "enter")
    download_and_flash(board)

    assert [stick.read("new.CAP") == capsule() for stick in sticks] == [True, True]
    (first, *index), (second, *archive) = lab.requests()
    assert (index, archive, first) == ([INDEX_PATH, "200"], [ARCHIVE_PATH, "200"], second)
    assert set(lab.dissect("dhcp.type == 1", "dhcp.option.request_list_item")) == {("1,3,6",)}
    assert lab.dissect("dns.flags.response == 0", "dns.flags", "dns.qry.name") == [("0x0100", HOST)]
    assert bytes.fromhex(lab.dissect("http.request", "tcp.payload")[0][0]).decode() == (
        f"GET {INDEX_PATH} HTTP/1.1\r\nAccept: */*\r\nAccept-Encoding: gzip, deflate\r\nHost: {HOST}\r\n"
        "Connection: Keep-Alive\r\n\r\n")


def test_fixed_addresses(board, lab):
    lab.start_name_server()
    lab.start_web_server(server_files())
    open_connection_type(board, "Fixed IP")
    board.wait_for_text("Please enter the following addresses:")
    for octet in ".".join(["192.0.2.50", "255.255.255.0", GATEWAY, GATEWAY]).split("."):
        board.type(octet)
        board.press("tab")
    board.click_text("OK")
    download_and_flash(board)
    assert set(lab.dissect("http.request", "ip.src")) == {("192.0.2.50",)}


def test_pppoe_with_chap(board, lab):
    lab.start_name_server()
    lab.start_web_server(server_files())
    lab.start_concentrator("chap", "me", "secret")
    open_connection_type(board, "PPPoE")
    log_in(board, "me", "secret")
    download_and_flash(board)
    from_board = "eth.src != 02:00:00:00:00:ac"
    assert lab.dissect(f"pppoe.code == 0x19 && {from_board}", "pppoed.tags.ac_cookie") == [("636f6f6b6965",)]
    assert lab.dissect(f"lcp && ppp.code == 1 && {from_board}", "ppp.identifier", "ppp.length", "lcp.opt.mru")[0] == (
        "1", "14", "1492")
    assert lab.dissect(f"ipcp && ppp.code == 1 && {from_board}", "ppp.length", "ipcp.opt.type")[0] == (
        "22", "3,129,131")
    assert lab.dissect("chap.code == 2", "chap.value")[0] == ("821643665b430359e52ac524d29c8f95",)
    assert set(lab.dissect("http.request", "pppoe.session_id", "ip.src")) == {("0x0102", "203.0.113.77")}
    assert not lab.dissect("(pppoed || lcp || chap || ipcp) && _ws.malformed", "frame.number")


def test_a_refused_pap_login_ends_the_session(board, lab):
    lab.start_concentrator("pap", "me", "secret")
    open_connection_type(board, "PPPoE")
    log_in(board, "me", "guess")
    board.wait_for_text("Connection Failed.")
    assert lab.dissect("pap.code == 1 || pppoe.code == 0xa7", "pap.password", "pppoe.code") == [
        ("guess", "0x00"), ("", "0xa7")]
    assert "guess" not in board.serial()


def test_a_concentrator_that_falls_silent_is_left_in_bounded_time(board, lab):
    lab.start_concentrator("mute", "me", "secret")
    open_connection_type(board, "PPPoE")
    log_in(board, "me", "secret")
    board.wait_for_text("Connection Failed.", timeout=120)
    granted, ended = (float(lab.dissect(f"pppoe.code == {code}", "frame.time_relative")[0][0])
                      for code in ("0x65", "0xa7"))
    # The firmware's timers count ticks that a busy host delivers late, never early.
    assert 25 < ended - granted < 80
    assert board.resets() == 0


def test_a_silent_network_fails_each_kind_of_connection(board, lab):
    open_connection_type(board, "PPPoE")
    log_in(board, "me", "x")
    board.wait_for_text("Connection Failed.")
    padis = lab.dissect("pppoed", "frame.time_relative", "pppoed.tags.service_name", "pppoed.tags.host_uniq")
    assert [tags for _, *tags in padis] == [["BIOS", f"0{count}000000"] for count in range(1, 7)]
    sent_at = [float(time_sent) for time_sent, *_ in padis]
    # On the timer's half-second grid, which a busy host may shift by a tick now and then, and stretch: its ticks come
    # late, never early.
    assert 2.25 < sent_at[-1] - sent_at[0] < 6
    assert all(later - earlier > 0.25 for earlier, later in zip(sent_at, sent_at[1:]))

    board.press("enter")
    board.click_text("Internet (Offline)")
    board.wait_for_text(TYPE_PAGE)
    board.press("enter", "enter")
    board.wait_for_serial("DHCP failed: Time out")
    # By the board's clock, since the host may see both lines late. The firmware's timers count ticks that a busy host
    # delivers late, never early.
    asked, failed = board.board_times("DHCP: asking for a lease")[-1], board.board_times("DHCP failed: Time out")[-1]
    assert 10 <= failed - asked < 40
    board.wait_for_text("Connection Failed.")


def test_the_link_stays_up_until_the_server_fails(board, lab):
    lab.start_name_server(dhcp=True)
    lab.start_web_server(server_files(version=2202))
    stick = board.add_usb_stick()
    open_connection_type(board, "DHCP")
    board.wait_for_text("BIOS version is already up to date!")
    board.press("enter")

    files = server_files()
    files[ARCHIVE_PATH] = files[ARCHIVE_PATH][:1000]
    lab.publish(files)
    board.click_text("Internet (Online)")
    board.wait_for_text("file.zip")
    board.press("enter")
    board.wait_for_text("File not found!")
    board.press("enter")
    board.wait_for_text("Internet (Offline)")
    assert not stick.entries()
