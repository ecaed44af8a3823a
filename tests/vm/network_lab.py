"""A network for one board, in a namespace of its own, with servers that are not ours."""

import os
import re
import subprocess
import sys
from pathlib import Path

from emulator import FIRMWARE_DIR

TAP = "tap0"
# Both are documentation ranges. The web server is off the board's subnet, so it is reached only by a route.
GATEWAY = "192.0.2.1"
WEB_SERVER = "198.51.100.80"
HOST = "update.orva.example"
INDEX_PATH = "/firmware/index/am4/KYT-PELMO-Q880-T-VECTOR.idx"

_NGINX_CONFIG = """
daemon off; master_process off; user root; pid nginx.pid; events {{}}
http {{
    log_format requests '$connection $request_uri $status';
    access_log requests.log requests;
    keepalive_timeout 600;
    {temporary_folders}
    server {{ listen {address}:80; root www; }}
}}
"""


class NetworkLab:
    def __init__(self, board):
        self._board = board
        self.folder = board.folder / "network"
        self.folder.mkdir()
        self._processes = []
        as_user = os.geteuid() != 0
        holder = self._start(["unshare", "--net", *(["--map-root-user"] * as_user), "sh", "-c", "echo ready; exec cat"],
                             "namespace", "ready", stdin=subprocess.PIPE)
        self._inside = ["nsenter", f"--target={holder.pid}", "--net", *(["--user", "--preserve-credentials"] * as_user)]
        subprocess.run([*self._inside, "ip", "-batch", "-"], check=True, text=True, input=f"""
            link set lo up
            address add {WEB_SERVER}/32 dev lo
            tuntap add {TAP} mode tap
            address add {GATEWAY}/24 dev {TAP}
            link set {TAP} up
        """)
        board.run_under = self._inside
        # The build whose fallback name server is GATEWAY.
        board.write_flash((FIRMWARE_DIR / "generated/test_network/board.fv").read_bytes())
        network = board.add_network(f"tap,ifname={TAP},script=no,downscript=no,vnet_hdr=off")
        board.qemu_arguments += ["-object", f"filter-dump,id=dump,netdev={network},file=network/wire.pcap"]

    def close(self):
        for process in reversed(self._processes):
            process.kill()
            process.communicate(timeout=20)

    def start_name_server(self, dhcp=False):
        """dnsmasq, which knows the update server by an alias."""
        self._start([*self._inside, "/usr/sbin/dnsmasq", "--no-daemon", "--conf-file=", "--no-resolv", "--no-hosts",
                     "--leasefile-ro", "--no-ping", f"--host-record=web.orva.example,{WEB_SERVER}",
                     f"--cname={HOST},web.orva.example", *(["--dhcp-range=192.0.2.64,192.0.2.99"] * dhcp)],
                    "dnsmasq", "started")

    def publish(self, files):
        """`files` maps paths on the web server to their bytes."""
        for path, data in files.items():
            file = self.folder / f"www{path}"
            file.parent.mkdir(parents=True, exist_ok=True)
            file.write_bytes(data)

    def start_web_server(self, files):
        self.publish(files)
        folders = "".join(f"{name}_temp_path .;" for name in ("client_body", "proxy", "fastcgi", "uwsgi", "scgi"))
        (self.folder / "nginx.conf").write_text(_NGINX_CONFIG.format(address=WEB_SERVER, temporary_folders=folders))
        self._start([*self._inside, "/usr/sbin/nginx", "-p", self.folder, "-c", "nginx.conf", "-e", "stderr"], "nginx")
        self._board.wait_until((self.folder / "nginx.pid").exists, "nginx to start")

    def start_python_web_server(self, files):
        """Python's own file server, as a user would start it: HTTP/1.0, closing the connection after each response."""
        self.publish(files)
        self._start([*self._inside, "/usr/bin/python3", "-u", "-m", "http.server", "--bind", WEB_SERVER,
                     "--directory", "www", "80"], "http.server", "Serving HTTP")

    def python_requests(self):
        """What Python's server has served, as (path, status)."""
        log = (self.folder / "http.server.log").read_text()
        return re.findall(r'"GET (\S+) HTTP/1\.1" (\d+)', log)

    def start_concentrator(self, login, account, password):
        """`login` is "pap", "chap" or "mute"."""
        script = Path(__file__).with_name("pppoe_concentrator.py")
        self._start([*self._inside, sys.executable, "-u", script, TAP, login, account, password], "pppoe", "listening")

    def requests(self):
        """What nginx has served, as (connection, path, status)."""
        return [tuple(line.split()) for line in (self.folder / "requests.log").read_text().splitlines()]

    def dissect(self, display_filter, *fields):
        """The fields of each matching frame on the wire so far, as tshark reads them."""
        options = [option for field in fields for option in ("-e", field)]
        result = subprocess.run(["tshark", "-n", "-r", self.folder / "wire.pcap", "-Y", display_filter, "-T", "fields",
                                 *options], check=True, capture_output=True, text=True, timeout=120)
        return [tuple(line.split("\t")) for line in result.stdout.splitlines()]

    def _start(self, command, name, ready=None, stdin=subprocess.DEVNULL):
        log = self.folder / f"{name}.log"
        with log.open("w") as output:
            process = subprocess.Popen(command, stdin=stdin, stdout=output, stderr=output, cwd=self.folder)
        self._processes.append(process)

        def is_ready():
            assert process.poll() is None, f"{name} has ended: {log.read_text()}"
            return ready is None or ready in log.read_text()

        self._board.wait_until(is_ready, f"{name} to start")
        return process
