#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A slow X connection, as a thin client or a terminal server has: listens
on a loopback port and passes each connection on to an X server's Unix
socket, holding every chunk DELAY milliseconds in each direction. Prints the
display number to reach it by (DISPLAY=127.0.0.1:N) once it listens.

Usage: slow_x_connection.py SOCKET DELAY_MS"""
import asyncio
import socket
import sys
import time


async def forward(reader, writer, delay):
    """Passes on what reader gives, in order, each chunk `delay` s later."""
    queue = asyncio.Queue()

    async def take():
        while True:
            data = await reader.read(65536)
            await queue.put((time.monotonic() + delay, data))
            if not data:
                return

    async def give():
        while True:
            due, data = await queue.get()
            await asyncio.sleep(max(0.0, due - time.monotonic()))
            if not data:
                writer.write_eof()
                return
            writer.write(data)
            await writer.drain()

    try:
        await asyncio.gather(take(), give())
    except OSError:
        pass
    finally:
        writer.close()


async def main():
    server_socket, delay = sys.argv[1], float(sys.argv[2]) / 1000

    async def serve(client_reader, client_writer):
        try:
            server_reader, server_writer = await asyncio.open_unix_connection(server_socket)
        except OSError:
            client_writer.close()
            return
        await asyncio.gather(forward(client_reader, server_writer, delay),
                             forward(server_reader, client_writer, delay))

    # Any free port above 6000: X reaches display N at port 6000 + N.
    server = await asyncio.start_server(serve, '127.0.0.1', 0)
    port = server.sockets[0].getsockname()[1]
    if port <= 6000:
        sys.exit('no port above 6000')
    print(port - 6000, flush=True)
    async with server:
        await server.serve_forever()


if __name__ == '__main__':
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        pass
