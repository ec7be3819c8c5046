#!/usr/bin/env python3
"""local-time-server.py <port file>: an SNTP server on 127.0.0.1 answering with this machine's clock,
for runs of the game on machines without a network (CI). It binds a free port, writes the port
number to the given file and answers until it is stopped."""
import socket
import struct
import sys
import time

NTP_EPOCH_OFFSET = 2208988800  # seconds from 1900-01-01 to 1970-01-01


def ntp_now():
    now = time.time()
    seconds = int(now)
    return ((seconds + NTP_EPOCH_OFFSET) << 32) | int((now - seconds) * (1 << 32))


def main():
    server = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    server.bind(("127.0.0.1", 0))
    with open(sys.argv[1], "w") as out:
        out.write(str(server.getsockname()[1]))
    while True:
        request, peer = server.recvfrom(512)
        if len(request) < 48:
            continue
        version = (request[0] >> 3) & 0x7
        received = ntp_now()
        # Leap indicator 0, the client's version, mode 4 (server); stratum 1, a local reference.
        reply = struct.pack("!BBbb", (version << 3) | 4, 1, 6, -20) + struct.pack("!II", 0, 0) + b"LOCL"
        reply += struct.pack("!Q", received) + request[40:48] + struct.pack("!QQ", received, ntp_now())
        server.sendto(reply, peer)


if __name__ == "__main__":
    main()
