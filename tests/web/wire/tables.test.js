import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  ClientFrameParser,
  ServerFrameParser,
  clientMessageTable,
  decodeClientMessage,
  decodeServerMessage,
  encodeClientFrame,
  encodeClientMessage,
  encodeServerFrame,
  encodeServerMessage,
  serverMessageTable,
} from '../../../web/wire/index.js';
import { clientSizes, serverSizes } from './documented-sizes.js';
import { makeRandom } from './prng.js';
import { sampleMessage } from './sample-message.js';

const directions = [
  { name: 'client', table: clientMessageTable, sizes: clientSizes, count: 81 },
  { name: 'server', table: serverMessageTable, sizes: serverSizes, count: 76 + 61 },
];

/** Through a whole frame and its parser, the way the socket and a server see it. */
const throughWire = {
  client(message, sequence) {
    const { code, payload } = encodeClientMessage(message);
    const [frame] = new ClientFrameParser().push(encodeClientFrame(sequence, code, payload));
    assert.equal(frame.sequence, sequence);
    return { payload, decoded: decodeClientMessage(frame) };
  },
  server(message) {
    const frame = encodeServerMessage(message);
    const [parsed] = new ServerFrameParser().push(encodeServerFrame(frame));
    return { payload: frame.payload, decoded: decodeServerMessage(parsed) };
  },
};

for (const { name, table, sizes, count } of directions) {
  describe(`${name} message table`, () => {
    test('holds every message once, each with its own codes', () => {
      assert.equal(table.length, count);
      const codes = table.flatMap((entry) => [entry.code, ...entry.otherCodes]);
      assert.equal(new Set(codes).size, codes.length);
      assert.equal(new Set(table.map((entry) => entry.type)).size, table.length);
      assert.deepEqual(Object.keys(sizes).sort(), table.map((entry) => entry.type).sort());
    });

    test('every payload size is the sum of its field sizes', () => {
      for (const entry of table) {
        const documented = sizes[entry.type];
        const variable = documented.endsWith('+');
        assert.equal(entry.size, variable ? null : Number(documented), entry.type);
        assert.equal(entry.minimumSize, Number.parseInt(documented, 10), entry.type);
      }
    });

    test('every message survives a round trip through its frame', () => {
      const random = makeRandom(0x5eed + count);
      for (const entry of table) {
        const message = sampleMessage(entry, random);
        const { payload, decoded } = throughWire[name](message, random.int(0, 9999));
        if (entry.size !== null) assert.equal(payload.length, entry.size, entry.type);
        assert.deepEqual(decoded, message, entry.type);
      }
    });
  });
}

/** @param {string} type @param {Record<string, unknown>} [fields] */
function serverPayload(type, fields = {}) {
  return encodeServerMessage({ type, ...fields }).payload;
}

describe('client messages', () => {
  test('authenticate is 95 bytes in a 109-byte frame; chat with no text is 8', () => {
    const login = encodeClientMessage({
      type: 'authenticate',
      version: Uint8Array.of(0, 0, 2, 0),
      password: 'ticket',
      serial: 'web',
      username: 'someone',
    });
    assert.equal(login.code, 15);
    assert.equal(encodeClientFrame(0, login.code, login.payload).length, 109);
    assert.deepEqual([...login.payload.subarray(0, 5)], [0, 0, 0, 2, 0]);
    assert.equal(encodeClientMessage({ type: 'chat' }).payload.length, 8);
  });

  test('saveCharacter lays out username, slot, pad, character, opLevel, flags', () => {
    const { payload } = encodeClientMessage({ type: 'saveCharacter', username: 'u', slot: 2, name: 'Hero', class: 5, opLevel: 7, flags: 0x01020304 });
    assert.equal(payload.length, 145);
    assert.equal(payload[20], 2);
    assert.equal(payload[24], 'H'.charCodeAt(0));
    assert.equal(payload[24 + 68], 5);
    assert.equal(payload[140], 7);
    assert.deepEqual([...payload.subarray(141)], [1, 2, 3, 4]);
  });

  test('enterWorld is sent as 3 and its second code 184 reads as enterWorld', () => {
    const { code, payload } = encodeClientMessage({ type: 'enterWorld', worldId: 1, name: 'x' });
    assert.equal(code, 3);
    assert.equal(decodeClientMessage({ code: 184, payload }).type, 'enterWorld');
  });

  test('an unknown type fails', () => {
    assert.throws(() => encodeClientMessage({ type: 'dance' }), { name: 'ProtocolError', message: 'unknown client message dance' });
    assert.throws(() => encodeClientMessage(null), { name: 'ProtocolError', message: 'expected a client message, got null' });
  });
});

describe('server messages', () => {
  const cases = [
    {
      name: 'matchEnd ending at bestStreak has no victoryAward and no manaRestored',
      frame: { head: 0, code: 206, payload: serverPayload('matchEnd', { winner: 2 }) },
      check: (m) => assert.deepEqual([m.winner, m.victoryAward, m.manaRestored], [2, null, []]),
    },
    {
      name: 'matchEnd reads victoryAward and then manaRestored records',
      frame: { head: 0, code: 206, payload: serverPayload('matchEnd', { victoryAward: { amount: 50 }, manaRestored: [{ id: 3, amount: 9 }] }) },
      check: (m) => assert.deepEqual([m.victoryAward, m.manaRestored], [{ amount: 50 }, [{ id: 3, amount: 9 }]]),
    },
    {
      name: 'vitals without the last 4 bytes has null songRates',
      frame: { head: 0, code: 192, payload: serverPayload('vitals', { hp: 80 }) },
      check: (m) => assert.deepEqual([m.hp, m.songRates], [80, null]),
    },
    {
      name: 'serverHello with an empty payload has an empty build',
      frame: { head: 0, code: 221, payload: new Uint8Array(0) },
      check: (m) => assert.deepEqual(m, { type: 'serverHello', build: '' }),
    },
    {
      name: 'matchStats and matchStatsDelta share one layout and skip all-zero players',
      frame: { head: 0, code: 245, payload: serverPayload('matchStats', { state: 1, players: [{ id: 4 }, {}, { id: 5 }] }) },
      check: (m) => assert.deepEqual([m.type, m.state, m.players.map((p) => p.id)], ['matchStatsDelta', 1, [4, 5]]),
    },
    {
      name: 'playerEnterLarge padded with zero records holds only the real entries',
      frame: { head: 0, code: 52, payload: serverPayload('playerEnterLarge', { players: [{ name: 'a', playerId: 1 }, {}, {}, { name: 'b', playerId: 2 }, {}] }) },
      check: (m) => assert.deepEqual(m.players.map((p) => p.name), ['a', 'b']),
    },
    {
      name: 'worldEnterLarge keeps its filled pad out of the entries',
      frame: { head: 0, code: 54, payload: serverPayload('worldEnterLarge', { arenas: [{ arenaId: 1, shortName: 'x' }] }) },
      check: (m, payload) => {
        assert.equal(payload[1], 255);
        assert.deepEqual(m.arenas, [{ arenaId: 1, gameName: '', gridName: '', founder: '', shortName: 'x' }]);
      },
    },
    {
      name: 'characterInSlot for an empty slot ends after the pad; character is null',
      frame: { head: 0, code: 85, payload: serverPayload('characterInSlot', { username: 'u', slot: 3 }) },
      check: (m, payload) => {
        assert.equal(payload.length, 24);
        assert.deepEqual(m, { type: 'characterInSlot', username: 'u', slot: 3, character: null });
      },
    },
    {
      name: 'a head byte names the player: playerLeave for player 7 has head 7',
      frame: { head: 7, code: 4, payload: Uint8Array.of(0, 7) },
      check: (m) => assert.deepEqual(m, { type: 'playerLeave', playerId: 7, id: 7 }),
    },
    {
      name: 'loginError with fewer than 5 bytes fails with the minimum size',
      frame: { head: 0, code: 132, payload: Uint8Array.of(1, 0, 0) },
      error: 'loginError: payload 3 < 5',
    },
    {
      name: 'an unknown opcode is named in hexadecimal',
      frame: { head: 0, code: 0xbf, payload: new Uint8Array(0) },
      error: 'unknown server opcode 0xbf',
    },
  ];

  for (const { name, frame, check, error } of cases) {
    test(name, () => {
      if (error) {
        assert.throws(() => decodeServerMessage(frame), { name: 'ProtocolError', message: error });
      } else {
        check(decodeServerMessage(frame), frame.payload);
      }
    });
  }

  test('the head byte is written from the head field', () => {
    assert.deepEqual(encodeServerMessage({ type: 'spellImpact', casterId: 300 }).head, 44);
    assert.equal(encodeServerMessage({ type: 'vitals', hp: 1 }).head, 0);
  });
});
