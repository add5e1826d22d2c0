// The audio engine on a fake context and clock: levels, the effect and scream limits, the
// announcer, the ambient slot, the remake's sounds, the music and the settings.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { Window } from 'happy-dom';
import { AUDIO_DEFAULTS, AnnouncerPriority, dbToGain, distanceDb, killStreakKey, matchEndKey, panFor, spreeKey } from '../../../web/audio/index.js';
import { druidManifest, announcerManifest } from '../../fixtures/audio/sound-manifests.js';
import { ev, midiFile, track } from '../../fixtures/audio/midi-writer.js';
import { MemoryStorage, effectLevel, engineWith, shortWave } from './engine-harness.js';

const BASE = dbToGain(-3);
const close = (actual, expected, what) => assert.ok(Math.abs(actual - expected) < 1e-9, `${what}: ${actual} is not ${expected}`);

describe('distance', () => {
  test('the distance level at 0.2, 0.25, 0.3, 0.35, 0.45 and 1 of the range, as written', () => {
    const cases = [[0.2, -3], [0.25, -3], [0.3, -1], [0.35, -2], [0.45, -4], [1, -15]];
    for (const [share, db] of cases) assert.equal(distanceDb(share * 4000, 0, 4000), db, `at ${share}`);
    assert.equal(distanceDb(0, -1000, 4000), -3, '1000 of 4000 is 0 dB, counted as -3');
    assert.equal(distanceDb(4001, 0, 4000), undefined);
    assert.equal(distanceDb(10, 10, 0), undefined);
  });

  test('pan by the side a sound is on', () => {
    assert.equal(panFor(0.5, 0.5, 0), 0);
    close(panFor(0, 200, 0), 0.85, 'to the side');
    close(panFor(0, -64, 0), -0.425, 'near, on the other side');
    close(panFor(200, 0, 0), 0, 'ahead');
  });

  test('a placed sound plays at its distance level and beyond its range not at all', async () => {
    const { engine, context } = await engineWith({ sounds: [[3, 'hurt.wav']], files: { 'sounds/hurt.wav': shortWave() } });
    engine.unlock();
    engine.setListener(100, 100, 0);
    assert.equal(await engine.play(3, { x: 100 + 1400, y: 100, range: 4000 }), true);
    close(effectLevel(context.playing()[0]), BASE * dbToGain(-2), 'at 0.35 of the range');
    assert.equal(await engine.play(3, { x: 100, y: 5000, range: 4000 }), false);
    assert.equal(context.playing().length, 1);
  });
});

describe('limits', () => {
  test('the 25th effect is dropped while 24 louder ones play; a louder one stops the quietest', async () => {
    const { engine, context } = await engineWith({ sounds: [[3, 'hurt.wav']], files: { 'sounds/hurt.wav': shortWave() } });
    engine.unlock();
    for (let i = 0; i < 24; i++) assert.ok(await engine.play(3, undefined, 1 - i * 0.01));
    assert.equal(await engine.play(3, undefined, 0.5), false);
    assert.equal(engine.stats().counts.dropped, 1);
    assert.equal(context.playing().length, 24);
    assert.ok(await engine.play(3, undefined, 1));
    await Promise.resolve();
    const levels = context.playing().map(effectLevel);
    assert.equal(levels.length, 24);
    close(Math.min(...levels), BASE * 0.78, 'the quietest left');
    assert.ok(!levels.some((level) => Math.abs(level - BASE * 0.77) < 1e-9), 'the quietest was stopped');
  });

  test('with 30 players and screamLimit "auto" at most 4 screams play; a nearer fifth stops the farthest', async () => {
    const { engine, context } = await engineWith({ sounds: [[40, 'scream.wav']], files: { 'sounds/scream.wav': shortWave() } });
    engine.unlock();
    const scream = (dx) => engine.playDeath(40, { dx, dy: 0 }, { x: dx, y: 0, range: 4000 }, 30);
    for (const dx of [100, 200, 300, 900]) scream(dx);
    await new Promise((resolve) => setImmediate(resolve));
    assert.equal(context.playing().length, 4);
    scream(1000);
    await new Promise((resolve) => setImmediate(resolve));
    assert.equal(engine.stats().counts.capped, 1, 'a farther fifth is refused');
    scream(50);
    await new Promise((resolve) => setImmediate(resolve));
    assert.equal(context.playing().length, 4);
    assert.equal(engine.stats().counts.screams, 5);
    const stopped = context.sources.filter((source) => source.ended);
    assert.equal(stopped.length, 1);
    assert.equal(stopped[0].outputs[0].outputs[0].pan.value, panFor(900, 0, 0), 'the one at 900 was stopped');
  });

  test('with 24 players, or with the limit off, every scream plays; "near" and "off" settings', async () => {
    const { engine, context } = await engineWith({ sounds: [[40, 'scream.wav']], files: { 'sounds/scream.wav': shortWave() } });
    engine.unlock();
    for (let i = 0; i < 6; i++) engine.playDeath(40, { dx: i * 10 }, undefined, 24);
    await new Promise((resolve) => setImmediate(resolve));
    assert.equal(context.playing().length, 6);
    engine.set({ screams: 'near' });
    assert.equal(engine.playDeath(40, { dx: 600 }, undefined, 24), false);
    assert.equal(engine.playDeath(40, { dx: 600, mine: true }, undefined, 24), true);
    assert.equal(engine.playDeath(40, { dx: 0, dy: -512 }, undefined, 24), true);
    engine.set({ screams: 'off' });
    assert.equal(engine.playDeath(40, { byMe: true }, undefined, 24), false);
    assert.equal(engine.stats().counts.skipped, 2);
  });
});

describe('announcer', () => {
  const answers = {
    '/art/announcer-sounds.json': announcerManifest([{ key: 'double-kill' }, { key: 'rampage' }, { key: 'order-wins' }, { key: 'triple-kill' }]),
  };
  for (const { ogg } of answers['/art/announcer-sounds.json'].sounds) answers[ogg] = 'x'.repeat(2205);

  test('priorities: a line of a lower priority is skipped, a higher one replaces, own kills replace each other', async () => {
    const { engine, context, settle } = await engineWith({ answers });
    engine.unlock();
    assert.ok(engine.playAnnouncer('order-wins', 0.6, AnnouncerPriority.match));
    await settle();
    assert.ok(engine.announcerSpeaking());
    assert.equal(engine.playAnnouncer('rampage', 0, AnnouncerPriority.otherSpree), false);
    assert.equal(engine.playAnnouncer('double-kill', 0, AnnouncerPriority.ownKill), false);
    context.advance(0.6 + 0.1 + 0.01);
    assert.ok(!engine.announcerSpeaking(), 'the line is over');
    assert.ok(engine.playAnnouncer('double-kill', 0, AnnouncerPriority.ownKill));
    await settle();
    const first = context.playing().at(-1);
    assert.ok(engine.playAnnouncer('triple-kill', 0, AnnouncerPriority.ownKill));
    await settle();
    assert.ok(first.ended, 'the earlier own-kill line was cut');
    engine.set({ announcer: false });
    assert.ok(!engine.announcerSpeaking(), 'switching the announcer off stops it');
    assert.equal(engine.playAnnouncer('rampage', 0, AnnouncerPriority.match), false);
  });

  test('lines follow each other with a gap, and the music ducks around them', async () => {
    const { engine, context, settle } = await engineWith({ answers });
    engine.unlock();
    context.advance(1);
    engine.playAnnouncerLines(['double-kill', 'rampage'], 0.5, AnnouncerPriority.ownKill);
    await settle();
    const [a, b] = context.playing();
    assert.equal(a.startedAt, 1.5);
    assert.equal(b.startedAt, 1.5 + 0.1 + 0.15);
    close(a.outputs[0].gain.value, BASE, 'the line at -3 dB');
    assert.deepEqual(engine.duck.gain.events, [['target', 0.3, 1.35, 0.06], ['target', 1, 1.5 + 0.1 + 0.15 + 0.1, 0.3]]);
  });

  test('playOr: the announcer\'s Santa line when it loads, else its fall-back; silence is no line', async () => {
    const laugh = { sounds: [[92, 'laugh.wav']], files: { 'sounds/laugh.wav': shortWave() } };
    const without = await engineWith({ ...laugh, answers });
    without.engine.unlock();
    assert.equal(await without.engine.playOr(1219, 92), true);
    assert.deepEqual(without.engine.stats().recent, [92], 'the Santa line plays silence, so the laugh plays');
    assert.equal(without.context.playing().length, 1);
    const santa = { '/art/announcer-sounds.json': announcerManifest([{ key: 'santa-ho' }]) };
    santa[santa['/art/announcer-sounds.json'].sounds[0].ogg] = 'x'.repeat(2205);
    const withSanta = await engineWith({ ...laugh, answers: santa });
    withSanta.engine.unlock();
    assert.equal(await withSanta.engine.playOr(1219, 92), true);
    assert.deepEqual(withSanta.engine.stats().recent, [1219]);
    assert.equal(await withSanta.engine.playOr(77, 92), true, 'an id the table lacks falls back');
    assert.deepEqual(withSanta.engine.stats().recent, [1219, 92]);
  });

  test('keys for streaks, sprees and match ends', () => {
    assert.deepEqual([1, 2, 10, 11, 40].map(killStreakKey), [undefined, 'double-kill', 'deca-kill', 'multikill-11plus', 'multikill-11plus']);
    assert.deepEqual([5, 10, 15, 20, 25, 30].map(spreeKey), ['killing-spree', 'rampage', 'dominating', 'unstoppable', 'arch-magus', undefined]);
    assert.deepEqual([matchEndKey(1), matchEndKey(3), matchEndKey(0), matchEndKey(2, true)], ['chaos-wins', 'balance-wins', 'draw', undefined]);
  });
});

describe('ambient', () => {
  test('the loudest candidate loops in one slot; a new one replaces it, none stops it', async () => {
    const sounds = [[60, 'fire.wav', 5], [61, 'water.wav', 2]];
    const files = { 'sounds/fire.wav': shortWave(), 'sounds/water.wav': shortWave() };
    const { engine, context, settle } = await engineWith({ sounds, files });
    engine.unlock();
    engine.ambient([{ id: 60, x: 0, y: 400, range: 800 }, { id: 61, x: 400, y: 0, range: 800 }, { id: 99, x: 0, y: 0, range: 800 }]);
    assert.equal(engine.ambientId(), 61, 'the fire at -5 - 5 against the water at -5 - 2');
    await settle();
    const water = context.playing()[0];
    assert.equal(water.loop, true);
    close(engine.ambientSlot.gain.gain.value, dbToGain(-3 - 7), 'water at trunc(-10 * 400 / 800) - 2');
    engine.ambient([{ id: 60, x: 0, y: 50, range: 800 }, { id: 61, x: 800, y: 0, range: 800 }]);
    assert.equal(engine.ambientId(), 60, 'the water is out of range on its axis');
    await settle();
    assert.ok(water.ended);
    engine.ambient([]);
    assert.equal(engine.ambientId(), undefined);
    await settle();
    assert.equal(context.playing().length, 0);
  });
});

describe('sound files', () => {
  test('a druid sound not in its manifest, or whose files do not load, plays silence with one line per file', async () => {
    const manifest = druidManifest([{ key: 'grove-loop', ogg: true, mp3: true }, { key: 'root-grab', gain: 2 }]);
    const answers = { '/art/druid-sounds.json': manifest, [manifest.sounds[1].ogg]: 'x'.repeat(300) };
    answers[manifest.sounds[0].ogg] = 'bad ogg';
    const { engine, context, lines, fetched } = await engineWith({ answers });
    engine.unlock();
    assert.ok(await engine.play(1112), 'grove-loop plays silence');
    assert.ok(await engine.play(1112));
    assert.ok(await engine.play(1100), 'druid-cast-small is not in the manifest');
    assert.ok(await engine.play(1103), 'root-grab loads');
    assert.deepEqual(lines, [
      'sound: Druid-grove-loop.wav plays silence (its files did not load)',
      'sound: Druid-druid-cast-small.wav plays silence (not in /art/druid-sounds.json)',
    ]);
    assert.deepEqual(fetched.filter(([url]) => url.endsWith('.json')), [['/art/druid-sounds.json', 'no-store']], 'the manifest is fetched once');
    assert.ok(fetched.some(([url]) => url === manifest.sounds[0].mp3), 'the MP3 is tried after the Ogg');
    const rootGrab = context.playing().at(-1).buffer;
    assert.equal(rootGrab.getChannelData(0)[0], 1, 'samples times the gain of 2');
  });

  test('manifests keep only entries that follow the rules', async () => {
    const good = druidManifest([{ key: 'grove-loop' }]).sounds[0];
    const bad = [
      { ...good, file: 'Druid-unknown.wav' },
      { file: 'Druid-root-grab.wav', ogg: '/art/druid-sounds/Druid-root-grab.ABCDEF012345.ogg' },
      { file: 'Druid-swarm-loop.wav', ogg: '/art/other/Druid-swarm-loop.0123456789ab.ogg' },
      { file: 'Druid-quagmire-loop.wav', mp3: '/art/druid-sounds/Druid-quagmire-loop.0123456789ab.ogg' },
    ];
    const { readSoundManifest, MANIFESTS } = await import('../../../web/audio/index.js');
    const catalogue = readSoundManifest({ version: 1, sounds: [{ ...good, gain: 9, frames: 1.5 }, ...bad] }, MANIFESTS.druid);
    assert.deepEqual([...catalogue.keys()], ['druid-grove-loop.wav']);
    assert.deepEqual([catalogue.get('druid-grove-loop.wav').gain, catalogue.get('druid-grove-loop.wav').frames], [1, undefined]);
    assert.equal(readSoundManifest({ version: 2, sounds: [good] }, MANIFESTS.druid).size, 0);
  });

  test('game sounds load only while game files are allowed; a failed decode is tried again after 20 s', async () => {
    const files = { 'sounds/hurt.wav': Uint8Array.from([1, 2, 3]), 'sounds/empty.wav': shortWave() };
    const { engine, clock, reads, access } = await engineWith({ sounds: [[3, 'hurt.wav'], [4, 'empty.wav']], files, allowed: false });
    engine.unlock();
    assert.equal(await engine.play(3), false);
    assert.deepEqual(reads, [], 'nothing read while signed out');
    access.allowed = true;
    assert.equal(await engine.play(4), false, 'the empty sound plays nothing');
    assert.equal(await engine.play(3), false, 'a file that does not decode');
    assert.equal(await engine.play(3), false);
    assert.deepEqual(reads, ['Sounds/hurt.wav'], 'read once');
    files['sounds/hurt.wav'] = shortWave();
    await clock.advance(19999);
    assert.equal(await engine.play(3), false);
    await clock.advance(1);
    assert.equal(await engine.play(3), true, 'tried again after 20 s');
    assert.equal(engine.stats().counts.decoded, 1);
    assert.deepEqual(engine.stats().recent.slice(-2), [3, 3]);
  });

  test('the feat chime and the level-up sound, and a tick', async () => {
    const files = { 'sounds/ping.wav': shortWave(), 'sounds/levelup.wav': shortWave() };
    const { engine, context, reads } = await engineWith({ sounds: [[8, 'LevelUp.wav']], files });
    engine.unlock();
    engine.playFeat('quest');
    engine.playFeat('level');
    await new Promise((resolve) => setImmediate(resolve));
    assert.deepEqual(reads, ['Sounds/Ping.wav', 'Sounds/LevelUp.wav']);
    engine.set({ featSounds: false });
    engine.playFeat('level');
    engine.playTick('kill');
    const tick = context.sources.at(-1);
    assert.equal(tick.type, 'triangle');
    assert.deepEqual(tick.frequency.events, [['set', 1150, 0], ['exponential', 1150 * 0.7, 0.09]]);
    assert.equal(reads.length, 2);
  });
});

describe('music', () => {
  const song = midiFile({ format: 0, tracks: [track([ev.on(0, 0, 60), ev.off(480, 0, 60), ev.end()])] });

  test('the song plays while the sound runs, is not muted and game files are allowed; its fallback when it cannot be read', async () => {
    const { engine, reads, access, settle } = await engineWith({ files: { 'sounds/tavern.mid': song } });
    engine.music({ name: 'arena3', gain: 0.5, fallback: 'tavern' });
    assert.deepEqual(reads, [], 'no context yet');
    engine.unlock();
    await settle();
    assert.deepEqual(reads, ['Sounds/arena3.mid', 'Sounds/tavern.mid']);
    assert.ok(engine.synth.playing());
    assert.equal(engine.stats().counts.songs, 1);
    close(engine.musicGain.gain.value, 0.7 ** 2 * 0.5, 'the music setting squared times the song gain');
    access.allowed = false;
    engine.filesChanged();
    assert.equal(engine.synth.playing(), null, 'stopped on sign-out');
    access.allowed = true;
    engine.filesChanged();
    await settle();
    assert.ok(engine.synth.playing());
    engine.toggleMute();
    assert.equal(engine.synth.playing(), null, 'stopped by mute');
    engine.synth.stop();
  });
});

describe('settings and the M key', () => {
  test('settings round trip through storage; unreadable values take their defaults', async () => {
    const storage = new MemoryStorage({ 'cv.audio': JSON.stringify({ master: 2, music: 0.25, screams: 'loud', announcer: false }) });
    const { engine } = await engineWith({ storage });
    assert.deepEqual(engine.settings, { ...AUDIO_DEFAULTS, music: 0.25, announcer: false });
    const seen = [];
    const unsubscribe = engine.onChange((settings) => seen.push(settings.effects));
    engine.set({ effects: 0.5, screamLimit: 'on' });
    unsubscribe();
    engine.set({ effects: 0.4 });
    assert.deepEqual(seen, [0.5]);
    assert.deepEqual(JSON.parse(storage.getItem('cv.audio')), { ...AUDIO_DEFAULTS, music: 0.25, announcer: false, effects: 0.4, screamLimit: 'on' });
    const again = await engineWith({ storage });
    assert.deepEqual(again.engine.settings, engine.settings);
    const broken = await engineWith({ storage: { getItem: () => { throw new Error('denied'); }, setItem: () => { throw new Error('denied'); } } });
    assert.deepEqual(broken.engine.settings, AUDIO_DEFAULTS);
    broken.engine.set({ muted: true });
    assert.equal(broken.engine.settings.muted, true, 'a storage failure loses nothing for the run');
    const garbled = await engineWith({ storage: new MemoryStorage({ 'cv.audio': '{not json' }) });
    assert.deepEqual(garbled.engine.settings, AUDIO_DEFAULTS);
  });

  test('the first input unlocks the sound, M mutes, the hint shows while the sound is not running', async () => {
    const window = new Window();
    const { document } = window;
    const { engine, context, clock } = await engineWith({ state: 'suspended' });
    const uninstall = engine.install(document);
    const hint = document.querySelector('.audio-hint');
    assert.equal(hint.getAttribute('role'), 'status');
    assert.equal(hint.textContent, 'Click anywhere to enable sound');
    assert.equal(hint.hidden, true);
    await clock.advance(1200);
    assert.equal(hint.hidden, false, 'shown 1.2 s after install');
    const key = (init, target = document.body) => target.dispatchEvent(new window.KeyboardEvent('keydown', { bubbles: true, ...init }));
    key({ key: 'x' });
    assert.equal(engine.context, context, 'the first input creates the context');
    await Promise.resolve();
    assert.equal(context.state, 'running');
    assert.equal(hint.hidden, true);
    key({ key: 'm' });
    assert.equal(engine.settings.muted, true);
    assert.equal(engine.master.gain.value, 0);
    key({ key: 'M', repeat: true });
    key({ key: 'm', ctrlKey: true });
    const field = document.createElement('input');
    document.body.append(field);
    key({ key: 'm' }, field);
    assert.equal(engine.settings.muted, true, 'repeats, Ctrl and text fields do not toggle');
    key({ key: 'M' });
    assert.equal(engine.settings.muted, false);
    close(engine.master.gain.value, 0.8 ** 2, 'master squared');
    uninstall();
    assert.equal(document.querySelector('.audio-hint'), null);
    key({ key: 'm' });
    assert.equal(engine.settings.muted, false);
    await window.happyDOM.close();
  });
});
