// The Modern feats dialog for another player: the account's share card and the card to join
// them in their arena, next to the feats of a slot without either.
import assert from 'node:assert/strict';
import { afterEach, describe, test } from 'node:test';
import { installPage } from '../shell/dom-env.js';

installPage({ body: '' });
const { openFeats } = await import('../../../web/community/feats-dialog.js');
const { joinCardView } = await import('../../../web/community/rules/join-card.js');

const FORT = {
  id: 3, title: 'Fort Caldera', ffa: false, minLevel: 10, maxLevel: 30, maxPlayers: 12,
  teams: [{ team: 1, name: 'Order', humans: 2, bodies: 3 }, { team: 2, name: 'Chaos', humans: 1, bodies: 2 }],
};
const prefs = () => {
  const stored = new Map();
  return { get: (name) => stored.get(name) ?? '', set: (name, text) => stored.set(name, text) };
};
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

/** Opens the dialog for `whose` and waits for its answers; `where` is the arena the player is in. */
async function open(whose, { where = 3, level = 12, share = { account: '' } } = {}) {
  const asked = { cards: [], joins: [] };
  const client = {
    feats: async (name) => ({ name: String(name), class: 0, level: 20, flags: 0, rows: [] }),
    accountCard: async (name) => {
      asked.cards.push(name);
      return share;
    },
  };
  const join = {
    view: () => joinCardView({ online: true, arenaId: where, team: 1, isSelf: false }, { level, isAdmin: false }, [FORT]),
    join: (choice, teamByte) => asked.joins.push([choice.id, teamByte]),
  };
  const dialog = openFeats({ client, prefs: prefs(), join }, whose);
  await settle();
  return { dialog, asked, body: /** @type {HTMLElement} */ (dialog?.body) };
}

afterEach(() => {
  for (const button of document.querySelectorAll('.community-close')) /** @type {HTMLElement} */ (button).click();
});

describe('the feats dialog for another player', () => {
  test('in an arena: where they are, the team choices, and a choice closes the dialog and joins', async () => {
    const { dialog, asked, body } = await open('Bram');
    assert.equal(body.querySelector('.feats-join .join-where')?.textContent, 'In Fort Caldera - Order');
    assert.deepEqual([...body.querySelectorAll('.join-choice')].map((button) => button.textContent), ['With Order', 'Fair', 'Against Chaos']);
    assert.ok(body.querySelector('.join-choice[data-choice="with"]')?.classList.contains('default'));
    /** @type {HTMLElement} */ (body.querySelector('.join-choice[data-choice="against"]')).click();
    assert.deepEqual(asked.joins, [['against', 64 | 2]]);
    assert.equal(dialog?.isOpen(), false);
  });

  test('a reason not to join shows in place of the choices; outside an arena there is no card', async () => {
    const cases = [
      { name: 'too low a level', where: 3, level: 5, card: 'In Fort Caldera - Order Join: Levels 10-30 only' },
      { name: 'a private match', where: 253, level: 12, card: 'In a private match Join: Private match: invite-only' },
      { name: 'the tavern', where: 255, level: 12, card: null },
      { name: 'the study', where: 0, level: 12, card: null },
    ];
    for (const { name, where, level, card } of cases) {
      const { body, asked } = await open('Bram', { where, level });
      assert.equal(body.querySelector('.feats-join')?.textContent ?? null, card, name);
      assert.equal(body.querySelectorAll('.join-choice').length, 0, name);
      assert.deepEqual(asked.joins, [], name);
      /** @type {HTMLElement} */ (document.querySelector('.community-close')).click();
    }
  });

  test('the share card line with the other characters, none without a shared account', async () => {
    const shared = await open('Bram', { share: { account: 'Ayla', rows: [{ name: 'Bo' }, { name: 'Cy' }, { name: 'Dee' }] } });
    const line = shared.body.querySelector('.feats-account');
    assert.equal(line?.textContent, 'Account Ayla · also plays Bo, Cy and Dee');
    assert.equal(line?.getAttribute('title'), 'Bram is played by Ayla, who also plays Bo, Cy and Dee.');
    assert.deepEqual(shared.asked.cards, ['Bram']);
    shared.dialog?.close();

    const alone = await open('Bram', { share: { account: 'Ayla', rows: [] } });
    assert.equal(alone.body.querySelector('.feats-account')?.textContent, 'Account Ayla');
    alone.dialog?.close();

    const unshared = await open('Bram');
    assert.equal(unshared.body.querySelector('.feats-account'), null);
    unshared.dialog?.close();
  });

  test('a character slot asks for no share card and shows no join card', async () => {
    const { body, asked } = await open(0);
    assert.equal(body.querySelector('h3')?.textContent, 'Feats of 0');
    assert.deepEqual(asked.cards, []);
    assert.equal(body.querySelector('.feats-join, .feats-account'), null);
  });
});
