// The title line of other players' plates from the session's records: the titles row's badge,
// title and honour, the tavern lines' staff marks, the match table's bots and the non-players'
// looks, read again only when a record changed, and what the plate makes of them.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { DEFAULT_VIEW_COLOURS, nameplateOf } from '../../../web/arena/index.js';
import { PlateTitles, staffMarks, tableBots, titleFacts } from '../../../web/arena-screen/plate-titles.js';

const VIEWER = { characterClass: 0, team: 1, freeForAll: false, teamMarks: false, allyBars: false, guildDisplay: /** @type {'tag'} */ ('tag') };
const row = (name, rank, honour, title, ascension = 0) => ({ name, rank, honour, flags: 0, ascension, title });
const tavern = (name, flags) => ({ from: -1, name, chatType: 0, text: 'hello', at: 0, developer: (flags & 2) !== 0, communityManager: (flags & 4) !== 0 });

/** A session with Ayla's titles row, the given tavern lines and match table. */
function session({ lines = [], match = null } = {}) {
  return { titles: new Map([['ayla', row('Ayla', 4, 1, 'Stormcaller')]]), tavernChat: lines, match };
}

/** The plate of a living player after the titles were applied. */
function plateOf(titles, { id = 7, name = 'Ayla', npc = false, dead = false } = {}) {
  const player = { id, name, team: 2, characterClass: 0, dead, status: 0 };
  titles.apply(player, name.toLowerCase(), npc);
  return nameplateOf(player, VIEWER, DEFAULT_VIEW_COLOURS);
}

describe('title facts of a titles row', () => {
  test('badge "R" and the rank, the title, the honour, the Ascension; none without a rank, a row or sound values', () => {
    const cases = [
      [row('A', 4, 1, 'Stormcaller'), { badge: 'R4', seasonTitle: 'Stormcaller', honour: true, ascension: 0 }],
      [row('A', 0, 0, ''), { badge: '', seasonTitle: '', honour: false, ascension: 0 }],
      [row('A', 12, 0, 'Warden', 3), { badge: 'R12', seasonTitle: 'Warden', honour: false, ascension: 3 }],
      [{ rank: 'x', honour: null, title: 5, ascension: 1.5 }, { badge: '', seasonTitle: '', honour: false, ascension: 0 }],
      [undefined, { badge: '', seasonTitle: '', honour: false, ascension: 0 }],
    ];
    for (const [given, expected] of cases) assert.deepEqual(titleFacts(given), expected, JSON.stringify(given));
  });

  test('staff marks by lower-case name, the later line winning; lines without marks are left out', () => {
    const marks = staffMarks([tavern('Dara', 2), tavern('Cole', 4), tavern('Eve', 0), { name: 'Dara', text: 'an arena line' }, tavern('COLE', 0)]);
    assert.deepEqual([...marks], [['dara', 'dev'], ['cole', null], ['eve', null]]);
  });

  test('the match table\'s bots by id', () => {
    assert.deepEqual([...tableBots({ players: [{ id: 3, flags: 1 }, { id: 4, flags: 2 }, { id: 5, flags: 1 | 8 }] })], [3, 5]);
    assert.equal(tableBots(null).size, 0);
  });
});

describe('the title line on the plates', () => {
  test('the badge and the season title under the name, the laurel in its colour', () => {
    const titles = new PlateTitles();
    titles.take(session());
    const plate = plateOf(titles);
    assert.deepEqual([plate.text, plate.sub, plate.subColor, plate.laurel], ['Ayla', 'R4 Stormcaller', undefined, DEFAULT_VIEW_COLOURS.laurel]);
    assert.equal(plateOf(titles, { name: 'Nobody' }).sub, undefined, 'no row, no line');
    assert.equal(plateOf(titles, { dead: true }).sub, undefined, 'no line for the dead');
  });

  test('a developer\'s and a community manager\'s marks take the title\'s place, in the developer colour', () => {
    const titles = new PlateTitles();
    titles.take(session({ lines: [tavern('Ayla', 2)] }));
    assert.deepEqual([plateOf(titles).sub, plateOf(titles).subColor], ['R4 Dev', DEFAULT_VIEW_COLOURS.dev]);
    titles.take(session({ lines: [tavern('Ayla', 4)] }));
    assert.deepEqual([plateOf(titles).sub, plateOf(titles).subColor], ['R4 CM', DEFAULT_VIEW_COLOURS.dev]);
  });

  test('bots of the match table and non-players carry no badge', () => {
    const titles = new PlateTitles();
    titles.take(session({ match: { players: [{ id: 7, flags: 1 }] } }));
    assert.equal(plateOf(titles).sub, 'Stormcaller');
    assert.equal(plateOf(titles, { id: 8, npc: true }).sub, 'Stormcaller');
    assert.equal(plateOf(titles, { id: 8 }).sub, 'R4 Stormcaller');
  });

  test('a line added to the kept tavern chat, a replaced titles row and a new match table are read again', () => {
    const titles = new PlateTitles();
    const state = session();
    titles.take(state);
    assert.equal(plateOf(titles).sub, 'R4 Stormcaller');
    state.tavernChat.push(tavern('Ayla', 2));
    titles.take(state);
    assert.equal(plateOf(titles).sub, 'R4 Dev', 'a line pushed onto the same list');
    state.tavernChat.splice(0, 1, tavern('Ayla', 0));
    titles.take(state);
    assert.equal(plateOf(titles).sub, 'R4 Stormcaller', 'the last line replaced in a full list');
    state.titles.set('ayla', row('Ayla', 5, 0, 'Tempest'));
    titles.take(state);
    assert.deepEqual([plateOf(titles).sub, plateOf(titles).laurel], ['R5 Tempest', undefined]);
    state.match = { players: [{ id: 7, flags: 1 }] };
    titles.take(state);
    assert.equal(plateOf(titles).sub, 'Tempest');
  });
});
