// A WebSocket stand-in that the test opens, feeds and closes by hand.
import {
  ClientFrameParser,
  decodeClientMessage,
  encodeServerFrame,
  encodeServerMessage,
} from '../../../web/wire/index.js';
import { joinBytes } from '../../../web/wire/join-bytes.js';

/** Server messages as the bytes of one WebSocket message. */
export function serverBytes(...messages) {
  return joinBytes(messages.map((message) => encodeServerFrame(encodeServerMessage(message))));
}

export function fakeWebSocketClass() {
  return class FakeWebSocket {
    static instances = [];

    constructor(url) {
      this.url = url;
      this.readyState = 0;
      this.bufferedAmount = 0;
      /** each sent WebSocket message, as bytes */
      this.sent = [];
      FakeWebSocket.instances.push(this);
    }

    static get last() {
      return FakeWebSocket.instances.at(-1);
    }

    send(data) {
      if (this.readyState !== 1) throw new Error('not open');
      this.sent.push(new Uint8Array(data));
    }

    close() {
      if (this.readyState >= 2) return;
      this.readyState = 2;
      queueMicrotask(() => this.finish(1005, '', true));
    }

    accept() {
      this.readyState = 1;
      this.onopen?.({});
    }

    refuse() {
      this.onerror?.({});
      this.finish(1006, '', false);
    }

    receive(...messages) {
      this.receiveBytes(serverBytes(...messages));
    }

    receiveBytes(bytes) {
      const copy = new Uint8Array(bytes);
      this.onmessage?.({ data: copy.buffer });
    }

    finish(code, reason = '', clean = false) {
      if (this.readyState === 3) return;
      this.readyState = 3;
      this.onclose?.({ code, reason, wasClean: clean });
    }

    /** The client messages sent so far, decoded, with their sequence numbers. */
    sentFrames() {
      const parser = new ClientFrameParser();
      return this.sent.flatMap((bytes) => parser.push(bytes)).map((frame) => ({ sequence: frame.sequence, ...decodeClientMessage(frame) }));
    }

    sentMessages(type) {
      return this.sentFrames().filter((message) => !type || message.type === type);
    }
  };
}
