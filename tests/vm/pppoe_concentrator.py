"""A PPPoE access concentrator for one client, which routes the session's IPv4 through a tun device.

Usage: pppoe_concentrator.py INTERFACE pap|chap|mute ACCOUNT PASSWORD

A mute one grants the session and then says nothing more.
"""

import fcntl
import hashlib
import os
import select
import socket
import struct
import subprocess
import sys
import time

from scapy.layers import ppp
from scapy.layers.l2 import Ether

OWN_MAC = "02:00:00:00:00:ac"
OWN_ADDRESS, CLIENT_ADDRESS, NAME_SERVER = "203.0.113.1", "203.0.113.77", "192.0.2.1"
SESSION = 0x0102
COOKIE = b"cookie"
CHALLENGE = bytes(range(16))

DISCOVERY, SESSION_DATA = 0x8863, 0x8864
PADI, PADO, PADR, PADS = 0x09, 0x07, 0x19, 0x65
AC_NAME, AC_COOKIE = 0x0102, 0x0104
IPV4, IPCP, LCP, PAP, CHAP = 0x0021, 0x8021, 0xC021, 0xC023, 0xC223
REQUEST, ACK, NAK = 1, 2, 3
CHAP_SUCCESS, CHAP_FAILURE = 3, 4
PPP_OFFSET = 20
RESEND_SECONDS = 1


def open_tun():
    tunsetiff, tun_without_header = 0x400454CA, 0x1001
    tun = os.open("/dev/net/tun", os.O_RDWR)
    fcntl.ioctl(tun, tunsetiff, struct.pack("16sH22x", b"ppp0", tun_without_header))
    subprocess.run(["ip", "-batch", "-"], check=True, text=True,
                   input=f"address add {OWN_ADDRESS} peer {CLIENT_ADDRESS} dev ppp0\nlink set ppp0 mtu 1492 up\n")
    return tun


class Concentrator:
    def __init__(self, interface, login, account, password):
        self.login = {"pap": PAP, "chap": CHAP, "mute": None}[login]
        self.account, self.password = account.encode(), password.encode()
        every_protocol = socket.htons(3)
        self.wire = socket.socket(socket.AF_PACKET, socket.SOCK_RAW, every_protocol)
        self.wire.bind((interface, 0))
        self.tun = open_tun()
        self.session_header = None
        self.unanswered = None
        self.resend_at = 0

    def run(self):
        print("listening")
        while True:
            ready, _, _ = select.select([self.wire, self.tun], [], [], RESEND_SECONDS)
            if self.tun in ready:
                self.send_in_session(IPV4, os.read(self.tun, 2048))
            if self.wire in ready:
                self.receive(self.wire.recv(2048))
            if self.unanswered and time.monotonic() > self.resend_at:
                self.insist(*self.unanswered)

    def send_in_session(self, protocol, packet):
        if self.session_header:
            self.wire.send(self.session_header + struct.pack(">HH", len(packet) + 2, protocol) + packet)

    def insist(self, protocol, packet):
        """Sends a request again and again until the client answers it."""
        self.unanswered, self.resend_at = (protocol, packet), time.monotonic() + RESEND_SECONDS
        self.send_in_session(protocol, bytes(packet))

    def receive(self, frame):
        ether_type = int.from_bytes(frame[12:14], "big")
        if ether_type == DISCOVERY:
            self.on_discovery(Ether(frame))
        elif ether_type == SESSION_DATA:
            length, protocol = struct.unpack_from(">HH", frame, PPP_OFFSET - 2)
            packet = frame[PPP_OFFSET + 2:PPP_OFFSET + length]
            handlers = {IPV4: lambda datagram: os.write(self.tun, datagram), LCP: self.on_lcp, PAP: self.on_pap,
                        CHAP: self.on_chap, IPCP: self.on_ipcp}
            handlers[protocol](packet)

    def on_discovery(self, frame):
        ether = Ether(src=OWN_MAC, dst=frame.src)
        code = frame[ppp.PPPoED].code
        tags = list(frame[ppp.PPPoED_Tags].tag_list) if code in (PADI, PADR) else []
        if code == PADI:
            tags += [ppp.PPPoETag(tag_type=AC_NAME, tag_value=b"lab"), ppp.PPPoETag(tag_type=AC_COOKIE, tag_value=COOKIE)]
            self.wire.send(bytes(ether / ppp.PPPoED(code=PADO) / ppp.PPPoED_Tags(tag_list=tags)))
        elif code == PADR and any(tag.tag_value == COOKIE for tag in tags):
            self.wire.send(bytes(ether / ppp.PPPoED(code=PADS, sessionid=SESSION) / ppp.PPPoED_Tags(tag_list=tags)))
            self.session_header = bytes(ether / ppp.PPPoE(sessionid=SESSION))[:PPP_OFFSET - 2]

    def on_lcp(self, packet):
        if self.login is None:
            return
        if packet[0] == REQUEST:
            self.send_in_session(LCP, bytes([ACK]) + packet[1:])
            login = ppp.PPP_LCP_Auth_Protocol_Option(auth_protocol=self.login, algorithm=5)
            self.insist(LCP, ppp.PPP_LCP_Configure(id=1, options=[ppp.PPP_LCP_MRU_Option(max_recv_unit=1492), login]))
        elif packet[0] == ACK:
            self.unanswered = None
            if self.login == CHAP:
                self.insist(CHAP, ppp.PPP_CHAP_ChallengeResponse(code=1, id=7, value=CHALLENGE, optional_name=b"lab"))

    def on_pap(self, packet):
        request = ppp.PPP_PAP_Request(packet)
        accepted = (request.username, request.password) == (self.account, self.password)
        self.judge(PAP, ppp.PPP_PAP_Response(code=ACK if accepted else NAK, id=request.id), accepted)

    def on_chap(self, packet):
        response = ppp.PPP_CHAP_ChallengeResponse(packet)
        digest = hashlib.md5(bytes([response.id]) + self.password + CHALLENGE).digest()
        accepted = (response.optional_name, response.value) == (self.account, digest)
        self.judge(CHAP, ppp.PPP_CHAP(code=CHAP_SUCCESS if accepted else CHAP_FAILURE, id=response.id), accepted)

    def judge(self, protocol, verdict, accepted):
        self.unanswered = None
        self.send_in_session(protocol, bytes(verdict))
        if accepted:
            self.insist(IPCP, ppp.PPP_IPCP(code=REQUEST, id=1, options=[ppp.PPP_IPCP_Option_IPAddress(data=OWN_ADDRESS)]))

    def on_ipcp(self, packet):
        if packet[0] == ACK:
            self.unanswered = None
        elif packet[0] == REQUEST and ppp.PPP_IPCP(packet).options[0].data == CLIENT_ADDRESS:
            self.send_in_session(IPCP, bytes([ACK]) + packet[1:])
        elif packet[0] == REQUEST:
            offer = [ppp.PPP_IPCP_Option_IPAddress(data=CLIENT_ADDRESS), ppp.PPP_IPCP_Option_DNS1(data=NAME_SERVER)]
            self.send_in_session(IPCP, bytes(ppp.PPP_IPCP(code=NAK, id=packet[1], options=offer)))


if __name__ == "__main__":
    Concentrator(*sys.argv[1:]).run()
