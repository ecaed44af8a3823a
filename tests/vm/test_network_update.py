"""The update over the network, against dnsmasq, nginx and a scripted PPPoE concentrator."""

import io
import subprocess
import time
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


def server_files(version=2301, member="EFI/BOOT/new.CAP", archive=None):
    if archive is None:
        packed = io.BytesIO()
        with zipfile.ZipFile(packed, "w", zipfile.ZIP_DEFLATED, compresslevel=1) as packer:
            packer.writestr(member, capsule())
        archive = packed.getvalue()
    index = f"<version>{version}\r\n<release-date>10/04/2019\r\n<path>\\pub\\dir\\file.zip\r\n"
    return {INDEX_PATH: index.encode(), ARCHIVE_PATH: archive}


def archive_made_by_zip(folder):
    """What a user gets from `zip file.zip new.CAP`."""
    folder.mkdir()
    (folder / "new.CAP").write_bytes(capsule())
    subprocess.run(["zip", "-q", "file.zip", "new.CAP"], cwd=folder, check=True, timeout=120)
    return (folder / "file.zip").read_bytes()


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


def assert_traced_in_order(board, lines):
    """Each line is found on the serial log after the one before it."""
    log = board.serial()
    position = 0
    for line in lines:
        found = log.find(line, position)
        assert found >= 0, f"{line!r} not traced after {log[max(0, position - 200):position]!r}"
        position = found + len(line)


NAME_AND_INDEX_TRACES = [
    "DNS Init Start", "DNSptr->Udp4CfgData->StationPort=", "DNS_GetIPbyName TransactionID = ", "DNS Receive",
    "AnswerLen = ", "RemoteIP = 198.51.100.80", "HTTP Init Start", "HTTP Connect", "RemoteAddr = 198.51.100.80 ",
    "RemotePort = 80", "TCP Connect", "Tcp4->Connect success", "HTTP Start", f"TransferData = GET {INDEX_PATH} ",
    "HttpTransmit Status = Success", "GET_Idx Status = Success", "HTTP ReceiveFile1", "GetResponseCode 2 code = 200",
    "MediaDataSize = ",
    "ReceiveFile fin, Status = Success", "HTTP_RecieveFile end, Status = Success", "contentBufferSize = ",
    "AnalyzeIdx", "(**Dataptr).Version :0501", "Version=2301", "Now version is :2301", "Day=10", "Month=4",
    "Year=19", "Rom path is \\pub\\dir", "Rom name is file.zip", "can't find <version>",
    "Final (HTTPptr->IdexDataptr)->Version = 2301",
]
DOWNLOAD_TRACES = [
    "Download_File", f"TransferData = GET {ARCHIVE_PATH} ", "HTTP ReceiveFile1", "GetResponseCode 2 code = 200",
    "ReceiveFile fin, Status = Success", "HTTPptr->zipRomSize = ", "Unzip ROM ",
    " read Zip File C8outFileName = EFI/BOOT/new.CAP", "puff ", "puff2 ", "Check CRC32 ok!!", "Unzip ROM2 ",
    "Unzip outputBufferSize = ", "new.CAP", "*RomSize = ", "CopyFileToUSB",
]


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
    assert_traced_in_order(board, ["Cable_Init start success:", "    192.0.2.", "    255.255.255.0",
                                   f"    {GATEWAY}", *NAME_AND_INDEX_TRACES, *DOWNLOAD_TRACES,
                                   "PartitionDevicePath->Type = 2"])
    (first, *index), (second, *archive) = lab.requests()
    assert (index, archive, first) == ([INDEX_PATH, "200"], [ARCHIVE_PATH, "200"], second)
    assert set(lab.dissect("dhcp.type == 1", "dhcp.option.request_list_item")) == {("1,3,6",)}
    assert lab.dissect("dns.flags.response == 0", "dns.flags", "dns.qry.name") == [("0x0100", HOST)]
    assert bytes.fromhex(lab.dissect("http.request", "tcp.payload")[0][0]).decode() == (
        f"GET {INDEX_PATH} HTTP/1.1\r\nAccept: */*\r\nAccept-Encoding: gzip, deflate\r\nHost: {HOST}\r\n"
        "Connection: Keep-Alive\r\n\r\n")


@pytest.mark.parametrize("server", ["python", "nginx"])
def test_a_web_server_run_by_hand_serves_an_archive_made_by_zip(board, lab, server):
    lab.start_name_server(dhcp=True)
    files = server_files(archive=archive_made_by_zip(lab.folder / "packing"))
    (lab.start_python_web_server if server == "python" else lab.start_web_server)(files)
    stick = board.add_usb_stick()
    open_connection_type(board, "DHCP")
    download_and_flash(board)
    assert stick.read("new.CAP") == capsule()
    if server == "python":
        # It closed the connection after the index; the archive came over a second one.
        assert lab.python_requests() == [(INDEX_PATH, "200"), (ARCHIVE_PATH, "200")]
        assert len(set(lab.dissect("http.request", "tcp.srcport"))) == 2
    else:
        assert [(path, status) for _, path, status in lab.requests()] == [(INDEX_PATH, "200"), (ARCHIVE_PATH, "200")]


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
    assert_traced_in_order(board, [
        "PPPOE Start", "PPPOE Environment Init", "Create Mnp Child Handle", "Include Mnp Configuration Table",
        "Init PPPOE Configuratrion Table", "ConfigPtr->Login_Name = me", "Init PPPOE Address", "End init environment",
        "PPP Environment Init", "Init Event Start", "PPPOE Environment Success", "PPPOE Discovery Phase", "PPPOE PADI",
        "PPPOE_Send_Frame: Protocol Type=8863, VersionType=11, code=09, Session ID=0000", "PPPOE Pre Receive",
        "~~PPPOE Frame Received~~", "PPPOE Input Frame", "Receive_PPPOE_Frame: Protocol Type=8863, VersionType=11, "
        "code=07", "Receive Discovery Session", "PPPOE Receive PADO", "PPPOE PADR", "PPPOE Receive PADS",
        "ServiceName = BIOS", "PPPOE Session Phase start", "!!PPP LCP Configure Request!!", "Check PPP Output",
        "PPP LCP Configure Request", "LCP Send Config Req", "Receive Session Phase", "PPP_LCP_Interpret", "LCP_Configure_Req_Check",
        "PPP_CHAP_PROTOCOL", "LCP Send ACK Message", "PPP_CHAP_Interpret",
        "PPP NCP IP Interpret", "NCP_Configure_Req_Check", "LCP Send ACK Message", "!!PPP IPCP Configure Request!!",
        "NCP_IP_Send_Config_Req", "IPCP Current State = OPENED", "!!PPP Connect IpConfig!!",
        "OrvaPppoeData InstallProtocolInterface Status=Success", "IpConfigPtr->ClientAddress = ",
        "IpConfigPtr->ServerAddress = ", *NAME_AND_INDEX_TRACES, *DOWNLOAD_TRACES])
    # The peer's challenge may be answered before the session step sees the link open, or after it.
    assert "!!PPP CHAP Configure Request!!" in board.serial()
    assert "secret" not in board.serial()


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
    asked_at = time.monotonic()
    board.wait_for_serial("Cable_Init timeout fail -Time out!")
    # The wait counts the real-time clock's seconds, and the host may see the line late but never early.
    assert 10 <= time.monotonic() - asked_at < 60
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
