import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  SongNotes, SongNotices, echoSlot, echoStatus, songBar, songCycleApplies, songCycleMessage, songLine, songQueueChoices, songRotationOpens,
  songEventNews, songStatusLines, songToStop,
} from '../../../web/arena/index.js';

describe('songLine', () => {
  const ended = (song) => ({ ended: true, song });
  const other = (song = null) => ({ ended: false, song });
  const cases = [
    ['March of Haste ends as you fall.', ended('March of Haste')],
    ['Stunned: Hymn of Mending breaks off.', ended('Hymn of Mending')],
    ['Song of the Ley fades in Valhalla.', ended('Song of the Ley')],
    ['Ballad of Courage falls silent here (no spells may be cast).', ended('Ballad of Courage')],
    ['Out of spell points: March of Haste ends.', ended('March of Haste')],
    ['You stop Dirge of Weariness.', ended('Dirge of Weariness')],
    ['March of Haste gives way to Hymn of Mending.', ended('March of Haste')],
    ['Hymn of Mending ends: you changed song.', ended('Hymn of Mending')],
    ['A new match: Song of the Ley ends.', ended('Song of the Ley')],
    ['March of Haste picks up again at 3 Crescendo stacks.', other('March of Haste')],
    ['March of Haste picks up again at 1 Crescendo stack.', other('March of Haste')],
    ['Free-for-all: one song at a time.', other()],
    ['Mira\'s Discordant Wave stripped your Ballad of Courage.', other('Ballad of Courage')],
    ['Your Discordant Wave stripped Hymn of Mending.', other('Hymn of Mending')],
    ['Fire burns away your Thornskin.', other()],
    ['Echo on: 2 charges.', other()],
    ['Echo off: charges kept.', other()],
    ['Echo: your Resonant Bolt echoes for 12.', other()],
    ['Not enough spell points for Echo: 4 needed.', other()],
    ['Brace: you take less damage.', other()],
    ['Mira\'s Brace: you are shielded.', other()],
    ['[System] You stop March of Haste.', ended('March of Haste')],
    ['Odd (name) ends as you fall.', ended('Odd (name)')],
    ['$& and * ends as you fall.', ended('$& and *')],
  ];
  for (const [text, expected] of cases) {
    test(text, () => {
      const read = songLine(text);
      assert.deepEqual({ ended: read?.ended, song: read?.song }, expected);
      assert.equal(read.text, text.replace('[System] ', ''));
    });
  }

  const none = ['', ' ends as you fall.', 'Echo: your bolt misses.', 'March of Haste picks up again at many Crescendo stacks.',
    'Hello there.', 'You stop .', 42, null];
  for (const text of none) test(`${JSON.stringify(text)} is no song line`, () => assert.equal(songLine(text), null));
});

describe('SongNotices', () => {
  test('two equal song-end lines within 2 s give one toast and set the notice', () => {
    const notices = new SongNotices();
    assert.equal(notices.line('You stop March of Haste.', 1000), 'You stop March of Haste.');
    assert.equal(notices.line('You stop March of Haste.', 2900), null);
    assert.equal(notices.line('You stop March of Haste.', 3600), 'You stop March of Haste.');
    assert.equal(notices.notice(12000), 'You stop March of Haste.');
    assert.equal(notices.notice(13700), null);
  });

  test('any two toasts are 700 ms apart, other lines are skipped', () => {
    const notices = new SongNotices();
    assert.equal(notices.line('Free-for-all: one song at a time.', 0), 'Free-for-all: one song at a time.');
    assert.equal(notices.line('Fire burns away your Thornskin.', 500), null);
    assert.equal(notices.line('Fire burns away your Thornskin.', 800), 'Fire burns away your Thornskin.');
    assert.equal(notices.line('Welcome to the arena.', 5000), null);
    assert.equal(notices.notice(5000), null);
  });
});

describe('song notes', () => {
  test('the same note once per 1.5 s, its log form once per 15 s', () => {
    const notes = new SongNotes();
    assert.deepEqual(notes.note('a', 'long a', 0), { toast: 'a', log: 'long a' });
    assert.deepEqual(notes.note('a', 'long a', 1000), { toast: null, log: null });
    assert.deepEqual(notes.note('a', 'long a', 1600), { toast: 'a', log: null });
    assert.deepEqual(notes.note('a', 'long a', 15000), { toast: 'a', log: 'long a' });
    assert.deepEqual(notes.note('b', null, 15000), { toast: 'b', log: null });
  });
});

describe('song bars and the stop key', () => {
  const names = (id) => ({ 531: 'March of Haste', 532: 'Hymn of Mending' })[id];
  test('a bar for each known song, unknown ids skipped', () => {
    assert.deepEqual(songBar({ songId: 531, stacks: 7 }, names), { songId: 531, name: 'March of Haste', stacks: 5, max: 5, family: 'gold' });
    assert.equal(songBar({ songId: 9999, stacks: 1 }, names), null);
    assert.equal(songBar({ songId: 0, stacks: 1 }, names), null);
    assert.equal(songBar(undefined, names), null);
    const bars = [songBar({ songId: 531, stacks: 2 }, names), null, songBar({ songId: 532, stacks: 0 }, names)];
    assert.deepEqual(songStatusLines(bars, 'You stop X.'), ['Song: March of Haste, Crescendo 2/5', 'Song: Hymn of Mending, Crescendo 0/5', 'You stop X.']);
  });

  const stops = [
    ['nothing playing', [0, 0], 531, null],
    ['the readied song\'s rank', [532, 571], 586, 571],
    ['else the first playing', [532, 571], 534, 532],
    ['a readied spell that is no song', [0, 571], 13, 571],
  ];
  for (const [name, playing, readied, expected] of stops) test(name, () => assert.equal(songToStop(playing, readied), expected));
});

describe('song rotation', () => {
  test('opens at level 15 in team arenas without the free-for-all rules', () => {
    assert.equal(songRotationOpens(15, true, 0), true);
    assert.equal(songRotationOpens(14, true, 0), false);
    assert.equal(songRotationOpens(20, false, 0), false);
    assert.equal(songRotationOpens(20, true, 32), false);
    assert.equal(songRotationOpens(20, true, 1024), false);
  });

  test('the queue offers the top rank of each song but the dirge', () => {
    assert.deepEqual(songQueueChoices([531, 571, 570, 532, 9999]), [571, 532]);
  });

  const applies = [
    ['a pin and a queue', { auto: true, pin: 531, queue: [532, 0, 0] }, true],
    ['auto without a pin', { auto: true, pin: 0, queue: [532] }, false],
    ['an empty queue', { auto: false, pin: 0, queue: [0, 0, 0] }, false],
    ['the pin also queued', { auto: true, pin: 531, queue: [571] }, false],
    ['a repeated song', { auto: false, pin: 0, queue: [532, 567] }, false],
  ];
  for (const [name, cycle, expected] of applies) test(name, () => assert.equal(songCycleApplies(cycle), expected));

  test('the message sends 0 for an unpinned rotation and empty places', () => {
    assert.deepEqual(songCycleMessage({ auto: false, pin: 531, queue: [532] }), { pin: 0, first: 532, second: 0, third: 0 });
    assert.deepEqual(songCycleMessage({ auto: true, pin: 531, queue: [532, 534, 537] }), { pin: 531, first: 532, second: 534, third: 537 });
  });
});

describe('echoStatus', () => {
  const cases = [
    [{ on: false, charges: 0, cap: 3, nextInMs: 0, cost: 4 }, 'Off: cast to turn it on. Each echo costs 4 spell points.'],
    [{ on: false, charges: 1, cap: 3, nextInMs: 0, cost: 4.125 }, 'Off (1 charge kept): cast to turn it on. Each echo costs 4.13 spell points.'],
    [{ on: true, charges: 1, cap: 3, nextInMs: 4200, cost: 4 }, 'On: 1 of 3 charges; the next in 5 s. Your next Resonant Bolt with a charge echoes (4 spell points).'],
    [{ on: true, charges: 1, cap: 1, nextInMs: 4200, cost: 4 }, 'On: 1 of 1 charge. Your next Resonant Bolt with a charge echoes (4 spell points).'],
  ];
  for (const [echo, text] of cases) test(text, () => assert.equal(echoStatus(echo), text));
});

describe('echoSlot', () => {
  test('on: the charges after the name, the next charge while one is due', () => {
    assert.deepEqual(echoSlot('Echo', { on: true, charges: 1, cap: 2, next: 15_000 }, 10_000, 4), {
      name: 'Echo 1/2', tip: 'On: 1 of 2 charges; the next in 5 s. Your next Resonant Bolt with a charge echoes (4 spell points).',
    });
    assert.equal(echoSlot('Echo', { on: true, charges: 1, cap: 2, next: 9_000 }, 10_000, 4).tip, 'On: 1 of 2 charges. Your next Resonant Bolt with a charge echoes (4 spell points).');
  });

  test('off, or never heard of, or with nonsense in it: "(off)"', () => {
    assert.deepEqual(echoSlot('Echo', { on: false, charges: 2, cap: 2, next: 0 }, 0, 6.5), {
      name: 'Echo (off)', tip: 'Off (2 charges kept): cast to turn it on. Each echo costs 6.5 spell points.',
    });
    assert.equal(echoSlot('Echo', null, 0, 4).name, 'Echo (off)');
    assert.equal(echoSlot('Echo', { on: true, charges: -3, cap: NaN, next: NaN }, 0, 4).name, 'Echo 0/0');
  });
});

describe('songEventNews', () => {
  const SELF = 7;
  const names = new Map([[3, 'Ann'], [SELF, 'Me']]);
  const nameOf = (id) => names.get(id) ?? `#${id}`;
  const event = (fields) => ({ bardId: SELF, kind: 3, songId: 401, stacks: 0, flags: 0, radius: 0, durationMs: 2100, targets: [{ id: 3 }], ...fields });
  const cases = [
    ['a resist mark of the own Snaring Roots', event({}), 'Ann resisted your root (immune 3 s)', 0],
    ['a Binding Roots effect record, no time', event({ songId: 440, durationMs: 0 }), 'Ann resisted your root (immune 1 s)', 0],
    ['the first target names the resister', event({ songId: 458, targets: [{ id: 9 }, { id: 3 }], durationMs: 2500 }), '#9 resisted your root (immune 3 s)', 0],
    ['another caster\'s root', event({ bardId: 4 }), null, 0],
    ['a resist mark of a spell that is no root', event({ songId: 533 }), null, 0],
    ['a resist mark without targets', event({ targets: [] }), null, 0],
    ['a root of another kind of event', event({ kind: 2 }), null, 0],
    ['a Crescendo taking the player in', event({ kind: 2, songId: 540, bardId: 4, durationMs: 3500, targets: [{ id: 3 }, { id: SELF }] }), null, 3500],
    ['a Crescendo without its time', event({ kind: 2, songId: 540, durationMs: 0, targets: [{ id: SELF }] }), null, 4000],
    ['a Crescendo for others', event({ kind: 2, songId: 540, targets: [{ id: 3 }] }), null, 0],
    ['a Crescendo burst of another kind', event({ kind: 1, songId: 540, targets: [{ id: SELF }] }), null, 0],
    ['nothing at all', null, null, 0],
  ];
  for (const [what, given, warning, crescendoMs] of cases) {
    test(what, () => assert.deepEqual(songEventNews(given, SELF, nameOf), { warning, crescendoMs }));
  }
});
