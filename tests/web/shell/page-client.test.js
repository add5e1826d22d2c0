// The page's session takes the server's rank rules as the page's current ones.
import assert from 'node:assert/strict';
import { afterEach, test } from 'node:test';
import { pageClient } from '../../../web/shell/page-client.js';
import {
  defaultLifegivingRules, defaultLightningRules, defaultMendingRules, forkText, lifegivingRules, lightningRules, mendingRules,
  setLifegivingRules, setLightningRules, setMendingRules, takeServerRankRules,
} from '../../../web/spells/index.js';
import { FakeClock, settle } from '../session/fake-clock.js';
import { fakeWebSocketClass } from '../session/fake-websocket.js';
import { SOCKET_URL, acceptSocket, loginAnswers } from '../session/session-harness.js';

afterEach(() => {
  setLifegivingRules(defaultLifegivingRules());
  setMendingRules(defaultMendingRules());
  setLightningRules(defaultLightningRules());
});

async function signedInPageClient() {
  const FakeWebSocket = fakeWebSocketClass();
  const client = pageClient(SOCKET_URL, { clock: new FakeClock(), WebSocket: FakeWebSocket });
  const login = client.login('Ayla', 'ticket-1');
  const ws = await acceptSocket(FakeWebSocket);
  ws.receive(...loginAnswers());
  await login;
  return { client, ws };
}

const lifegiving = { immunityMs: 0, costSpellPointsPct: 50, costFatiguePct: 40, grandLevel: 25 };
for (let rank = 2; rank <= 5; rank++) Object.assign(lifegiving, { [`health${rank}`]: 10 * rank, [`spellPoints${rank}`]: rank, [`fatigue${rank}`]: 2 * rank });
const mending = { radius: 100, primaryPct: 90, burstPct: 60, edgePct: 40, maxTargets: 3, fatiguePct: 120, range: 900 };
const lightning = { forkRadius: 150, forkPct: 30, manaPct: 70, fatiguePct: 60, forkSplitPct: 0, ranks: [{ base: 1, numDice: 1, dice: 2, forkChancePct: 90, forks: 4, range: 100 }] };

test('each rules message from the server becomes the current rules of its kind, as it arrives', async () => {
  const { client, ws } = await signedInPageClient();
  const table = [
    [{ type: 'lifegivingRules', ...lifegiving }, () => [lifegivingRules().grandLevel, lifegivingRules().ranks[3].healthPct, lifegivingRules().costSpellPointsPct], [25, 30, 50]],
    [{ type: 'mendingBurstRules', ...mending }, () => [mendingRules().range, mendingRules().radius, mendingRules().fatigue], [900, 100, 1.2]],
    [{ type: 'lightningRules', ...lightning }, () => forkText(85, lightningRules()), '90% chance to fork to up to 4 more enemies within 150 of the one it strikes, for 30% of the hit.'],
  ];
  for (const [message, read, expected] of table) {
    ws.receive(message);
    await settle();
    assert.deepEqual(read(), expected, message.type);
  }
  assert.equal(client.lifegivingRules.grandLevel, 25, 'the session keeps its own copy too');
});

test('other messages leave the rules as they are', () => {
  const before = [lifegivingRules(), mendingRules(), lightningRules()];
  const cases = [{ type: 'statRules' }, { type: 'vitals' }, { type: 'constructor' }, { type: 'toString' }];
  for (const message of cases) assert.equal(takeServerRankRules(message), false, message.type);
  assert.deepEqual([lifegivingRules(), mendingRules(), lightningRules()], before);
});
