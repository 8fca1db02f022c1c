#!/usr/bin/env python3
"""Opens a page of a folder in headless Chromium (SwiftShader WebGL) and saves a screenshot of its
canvas once <body data-state> reaches one of the final states (still, plan, error, ended).

  page_screenshot.py FOLDER QUERY OUT.png [TIMEOUT_SECONDS]

The folder is served from this machine's loopback by a server of this script's own; Chromium talks
the DevTools protocol over a WebSocket. Prints the final state and then every console line, one to
a line; exits 1 when no final state came within the time-out."""
import base64
import functools
import http.server
import json
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

FINAL_STATES = ('still', 'plan', 'error', 'ended')


class WebSocket:
    """The client side of RFC 6455, text frames only: enough for the DevTools protocol."""

    def __init__(self, url):
        host_port, path = url[len('ws://'):].split('/', 1)
        host, port = host_port.rsplit(':', 1)
        self.sock = socket.create_connection((host, int(port)), timeout=60)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall(('GET /%s HTTP/1.1\r\nHost: %s\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n'
                           'Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n'
                           % (path, host_port, key)).encode())
        self.buf = b''
        while b'\r\n\r\n' not in self.buf:
            self._read()
        self.buf = self.buf.split(b'\r\n\r\n', 1)[1]

    def _read(self):
        chunk = self.sock.recv(1 << 20)
        if not chunk:
            raise EOFError('the browser closed the DevTools connection')
        self.buf += chunk

    def _need(self, n):
        while len(self.buf) < n:
            self._read()

    def send(self, text):
        data = text.encode()
        n = len(data)
        if n < 126:
            header = struct.pack('>BB', 0x81, 0x80 | n)
        elif n < 65536:
            header = struct.pack('>BBH', 0x81, 0x80 | 126, n)
        else:
            header = struct.pack('>BBQ', 0x81, 0x80 | 127, n)
        mask = os.urandom(4)
        self.sock.sendall(header + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def receive(self):
        message = b''
        while True:
            self._need(2)
            first, length = self.buf[0], self.buf[1] & 0x7f
            offset = 2
            if length == 126:
                self._need(4)
                length, offset = struct.unpack('>H', self.buf[2:4])[0], 4
            elif length == 127:
                self._need(10)
                length, offset = struct.unpack('>Q', self.buf[2:10])[0], 10
            self._need(offset + length)
            message += self.buf[offset:offset + length]
            self.buf = self.buf[offset + length:]
            if first & 0x80:
                return message.decode()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def wait_for(condition, timeout, what):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise TimeoutError(what)


def main():
    folder, query, out_png = sys.argv[1], sys.argv[2], sys.argv[3]
    timeout = float(sys.argv[4]) if len(sys.argv) > 4 else 300.0
    server = serve(folder)
    profile = tempfile.mkdtemp()
    command = ['chromium', '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
               '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
               '--disable-sync', '--user-data-dir=' + profile, '--remote-debugging-port=0',
               '--window-size=1280,1024', 'about:blank']
    if os.geteuid() == 0:
        command.insert(1, '--no-sandbox')
    browser = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    console = []
    try:
        port_file = os.path.join(profile, 'DevToolsActivePort')
        port = wait_for(lambda: os.path.exists(port_file) and open(port_file).read().split()[:1], 60,
                        'Chromium gave no DevTools port')[0]
        targets = json.load(urllib.request.urlopen('http://127.0.0.1:%s/json' % port))
        socket_url = next(t['webSocketDebuggerUrl'] for t in targets if t['type'] == 'page')
        ws = WebSocket(socket_url)
        next_id = [0]

        def call(method, **params):
            next_id[0] += 1
            ws.send(json.dumps({'id': next_id[0], 'method': method, 'params': params}))
            while True:
                message = json.loads(ws.receive())
                if message.get('id') == next_id[0]:
                    return message.get('result', {})
                if message.get('method') == 'Runtime.consoleAPICalled':
                    console.append(' '.join(str(a.get('value', a.get('description', '')))
                                            for a in message['params']['args']))
                elif message.get('method') == 'Runtime.exceptionThrown':
                    console.append('exception: ' + message['params']['exceptionDetails'].get('text', ''))

        def state():
            result = call('Runtime.evaluate', expression='document.body ? document.body.dataset.state : ""',
                          returnByValue=True)
            value = result.get('result', {}).get('value')
            return value if value in FINAL_STATES else None

        call('Runtime.enable')
        call('Page.enable')
        call('Page.navigate', url='http://127.0.0.1:%d/%s' % (server.server_address[1], query))
        try:
            final = wait_for(state, timeout, 'no final state')
        except TimeoutError:
            print('no final state within %g s' % timeout)
            for line in console:
                print(line)
            return 1
        # The page keeps a still frame as the canvas drew it (and may hide the canvas for an image of
        # it); otherwise what the canvas shows is taken from the screen.
        still = call('Runtime.evaluate', returnByValue=True,
                     expression='(window.halcyonePage && window.halcyonePage.stillDataURL) || ""')
        url = still.get('result', {}).get('value') or ''
        if url.startswith('data:image/png;base64,'):
            png = base64.b64decode(url.split(',', 1)[1])
        else:
            box = call('Runtime.evaluate', returnByValue=True, expression=(
                'JSON.stringify(Array.from((b => [b.x, b.y, b.width, b.height])('
                'document.querySelector("canvas").getBoundingClientRect())))'))
            x, y, width, height = json.loads(box['result']['value'])
            shot = call('Page.captureScreenshot', format='png',
                        clip={'x': x, 'y': y, 'width': width, 'height': height, 'scale': 1})
            png = base64.b64decode(shot['data'])
        with open(out_png, 'wb') as f:
            f.write(png)
        print(final)
        for line in console:
            print(line)
        return 0
    finally:
        os.killpg(browser.pid, signal.SIGTERM)
        try:
            browser.wait(timeout=30)
        except subprocess.TimeoutExpired:
            os.killpg(browser.pid, signal.SIGKILL)
            browser.wait()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
